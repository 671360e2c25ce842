#include "EntryHash.h"

#include "ArchiveError.h"
#include "ArchiveFile.h"

#include <algorithm>
#include <memory>

namespace tarnvik {

namespace {

// Large enough that the system calls do not count, small enough to stay in
// the cache while it is hashed.
constexpr std::size_t BufferSize = 1 << 18;

} // namespace

Sha256 hashEntry(const ArchiveFile& archive, const TEntryLocation& location,
                 const HashProgress& progress) {
    Sha256Digest digest;
    const std::unique_ptr<unsigned char[]> buffer(
        new unsigned char[std::min<std::size_t>(location.Size, BufferSize) + 1]);
    std::uint64_t done = 0;
    while (done < location.Size) {
        const auto count =
            static_cast<std::size_t>(std::min<std::uint64_t>(location.Size - done, BufferSize));
        if (archive.readAt(location.Offset + done, buffer.get(), count) != count)
            throw ArchiveError::readError();
        digest.update(buffer.get(), count);
        done += count;
        if (progress && !progress(done))
            throw HashCancelled();
    }
    return digest.finish();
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
