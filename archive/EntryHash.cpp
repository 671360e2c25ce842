#include "EntryHash.h"

#include "ArchiveError.h"
#include "ArchiveFile.h"

#include <algorithm>

namespace tarnvik {

namespace {

// Large enough that the system calls do not count, small enough to stay in
// the cache while it is hashed.
constexpr std::size_t BufferSize = 1 << 18;

} // namespace

Sha256 EntryHasher::hash(const ArchiveFile& archive, const TEntryLocation& location,
                         const HashProgress& progress) {
    buffer_.resize(std::max(buffer_.size(), std::min<std::size_t>(location.Size, BufferSize)));
    std::uint64_t done = 0;
    try {
        while (done < location.Size) {
            const auto count =
                static_cast<std::size_t>(std::min<std::uint64_t>(location.Size - done, BufferSize));
            if (archive.readAt(location.Offset + done, buffer_.data(), count) != count)
                throw ArchiveError::readError();
            digest_.update(buffer_.data(), count);
            done += count;
            if (progress && !progress(done))
                throw HashCancelled();
        }
    } catch (...) {
        // The next entry starts a message of its own.
        digest_.finish();
        throw;
    }
    return digest_.finish();
}

Sha256 hashEntry(const ArchiveFile& archive, const TEntryLocation& location,
                 const HashProgress& progress) {
    return EntryHasher().hash(archive, location, progress);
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
