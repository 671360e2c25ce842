#include "Sha256.h"

#include <openssl/evp.h>
#include <stdexcept>

namespace tarnvik {

namespace {

// Fetched once for the process: EVP_sha256() makes every EVP_DigestInit_ex
// look the algorithm up again in the provider's store, under a lock, which
// costs more than hashing a small entry.
const EVP_MD* sha256Algorithm() {
    struct AlgorithmFree {
        void operator()(EVP_MD* algorithm) const { EVP_MD_free(algorithm); }
    };
    static const std::unique_ptr<EVP_MD, AlgorithmFree> algorithm{
        EVP_MD_fetch(nullptr, "SHA256", nullptr)};
    return algorithm.get();
}

void start(EVP_MD_CTX* context) {
    const EVP_MD* algorithm = sha256Algorithm();
    if (!algorithm || EVP_DigestInit_ex2(context, algorithm, nullptr) != 1)
        throw std::runtime_error("SHA-256 is not available");
}

} // namespace

struct Sha256Digest::State {
    struct ContextFree {
        void operator()(EVP_MD_CTX* owned) const { EVP_MD_CTX_free(owned); }
    };
    std::unique_ptr<EVP_MD_CTX, ContextFree> context{EVP_MD_CTX_new()};
};

Sha256Digest::Sha256Digest() : state_(std::make_unique<State>()) {
    if (!state_->context)
        throw std::runtime_error("SHA-256 is not available");
    start(state_->context.get());
}

Sha256Digest::~Sha256Digest() = default;

void Sha256Digest::update(const void* bytes, std::size_t count) {
    EVP_DigestUpdate(state_->context.get(), bytes, count);
}

Sha256 Sha256Digest::finish() {
    Sha256 hash{};
    unsigned int length = 0;
    EVP_DigestFinal_ex(state_->context.get(), hash.data(), &length);
    start(state_->context.get());
    return hash;
}

} // namespace tarnvik
