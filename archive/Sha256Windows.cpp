#include "Sha256.h"

#include <algorithm>
#include <stdexcept>
// bcrypt.h needs the types windows.h declares.
// clang-format off
#include <windows.h>
#include <bcrypt.h>
// clang-format on

namespace tarnvik {

namespace {

// The provider is opened once for the process and shared: hashes made from
// it may be used on any thread, one thread each.
BCRYPT_ALG_HANDLE sha256Provider() {
    static const BCRYPT_ALG_HANDLE provider = [] {
        BCRYPT_ALG_HANDLE opened = nullptr;
        if (!BCRYPT_SUCCESS(
                ::BCryptOpenAlgorithmProvider(&opened, BCRYPT_SHA256_ALGORITHM, nullptr, 0)))
            return BCRYPT_ALG_HANDLE{};
        return opened;
    }();
    return provider;
}

} // namespace

struct Sha256Digest::State {
    BCRYPT_HASH_HANDLE hash = nullptr;
};

Sha256Digest::Sha256Digest() : state_(std::make_unique<State>()) {
    const BCRYPT_ALG_HANDLE provider = sha256Provider();
    // No object buffer: CNG keeps the hash's state itself. Reusable: each
    // BCryptFinishHash starts the next message without a new hash object.
    if (!provider || !BCRYPT_SUCCESS(::BCryptCreateHash(provider, &state_->hash, nullptr, 0,
                                                        nullptr, 0, BCRYPT_HASH_REUSABLE_FLAG)))
        throw std::runtime_error("SHA-256 is not available");
}

Sha256Digest::~Sha256Digest() {
    ::BCryptDestroyHash(state_->hash);
}

void Sha256Digest::update(const void* bytes, std::size_t count) {
    // BCryptHashData only reads the bytes, though its parameter is not const.
    auto* data = static_cast<unsigned char*>(const_cast<void*>(bytes));
    while (count > 0) {
        const auto chunk = static_cast<ULONG>(std::min<std::size_t>(count, 1u << 30));
        ::BCryptHashData(state_->hash, data, chunk, 0);
        data += chunk;
        count -= chunk;
    }
}

Sha256 Sha256Digest::finish() {
    Sha256 hash{};
    ::BCryptFinishHash(state_->hash, hash.data(), static_cast<ULONG>(hash.size()), 0);
    return hash;
}

} // namespace tarnvik
