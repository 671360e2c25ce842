#include "EntryHash.h"

#include "ArchiveError.h"
#include "ArchiveFile.h"

#include <algorithm>
#include <memory>
#include <openssl/evp.h>
#include <stdexcept>

namespace tarnvik {

namespace {

// Large enough that the system calls do not count, small enough to stay in
// the cache while it is hashed.
constexpr std::size_t BufferSize = 1 << 18;

struct DigestContextFree {
    void operator()(EVP_MD_CTX* context) const { EVP_MD_CTX_free(context); }
};

} // namespace

Sha256 hashEntry(const ArchiveFile& archive, const TEntryLocation& location,
                 const HashProgress& progress) {
    const std::unique_ptr<EVP_MD_CTX, DigestContextFree> context(EVP_MD_CTX_new());
    if (!context || EVP_DigestInit_ex(context.get(), EVP_sha256(), nullptr) != 1)
        throw std::runtime_error("SHA-256 is not available");
    const std::unique_ptr<unsigned char[]> buffer(
        new unsigned char[std::min<std::size_t>(location.Size, BufferSize) + 1]);
    std::uint64_t done = 0;
    while (done < location.Size) {
        const auto count =
            static_cast<std::size_t>(std::min<std::uint64_t>(location.Size - done, BufferSize));
        if (archive.readAt(location.Offset + done, buffer.get(), count) != count)
            throw ArchiveError::readError();
        EVP_DigestUpdate(context.get(), buffer.get(), count);
        done += count;
        if (progress && !progress(done))
            throw HashCancelled();
    }
    Sha256 hash{};
    unsigned int length = 0;
    EVP_DigestFinal_ex(context.get(), hash.data(), &length);
    return hash;
}

std::string toHex(const Sha256& hash) {
    std::string text;
    text.reserve(2 * hash.size());
    for (const unsigned char byte : hash) {
        text += "0123456789abcdef"[byte >> 4];
        text += "0123456789abcdef"[byte & 0xF];
    }
    return text;
}

} // namespace tarnvik
