#pragma once

#include <array>
#include <cstddef>
#include <memory>

namespace tarnvik {

using Sha256 = std::array<unsigned char, 32>;

// SHA-256 by the system's own implementation: OpenSSL's libcrypto on Linux
// (Sha256OpenSsl.cpp), CNG's bcrypt.dll on Windows (Sha256Windows.cpp), so
// that a Windows build depends on the system's DLLs only. Throws
// std::runtime_error "SHA-256 is not available" when the system has none.
// One object hashes one message after another: setting the algorithm up
// costs more than hashing a small entry, so it is done once.
class Sha256Digest {
public:
    Sha256Digest();
    ~Sha256Digest();
    Sha256Digest(const Sha256Digest&) = delete;
    Sha256Digest& operator=(const Sha256Digest&) = delete;

    void update(const void* bytes, std::size_t count);
    // The digest of everything given to update since the object was made or
    // last finished; the next update starts a new message.
    Sha256 finish();

private:
    struct State;
    std::unique_ptr<State> state_;
};

} // namespace tarnvik
