#include "Sha256.h"

#include <openssl/evp.h>
#include <stdexcept>

namespace tarnvik {

struct Sha256Digest::State {
    struct ContextFree {
        void operator()(EVP_MD_CTX* context) const { EVP_MD_CTX_free(context); }
    };
    std::unique_ptr<EVP_MD_CTX, ContextFree> context{EVP_MD_CTX_new()};
};

Sha256Digest::Sha256Digest() : state_(std::make_unique<State>()) {
    if (!state_->context || EVP_DigestInit_ex(state_->context.get(), EVP_sha256(), nullptr) != 1)
        throw std::runtime_error("SHA-256 is not available");
}

Sha256Digest::~Sha256Digest() = default;

void Sha256Digest::update(const void* bytes, std::size_t count) {
    EVP_DigestUpdate(state_->context.get(), bytes, count);
}

Sha256 Sha256Digest::finish() {
    Sha256 hash{};
    unsigned int length = 0;
    EVP_DigestFinal_ex(state_->context.get(), hash.data(), &length);
    return hash;
}

} // namespace tarnvik
