/*
 * Reads a file through in chunks and finds out whether the archive holds its bytes already or, if
 * not, what their SHA-256 is. Each chunk is compared with the entry's bytes until one differs;
 * hashStart then hashes the part that matched, and from there on each chunk goes straight to the
 * digest. The file is described before and after, and a difference refuses it. The buffer and the
 * digest are shared by successive reads, so one reader handles one file at a time.
 */
#include "SourceBytes.h"

#include "ArchiveError.h"
#include "ArchiveFile.h"
#include "Replacement.h"

#include <algorithm>

namespace tarnvik {

namespace {

constexpr std::size_t ChunkSize = 1 << 18;
constexpr std::uint64_t FieldLimit = std::uint64_t{1} << 32;

ReplacementError tooLarge(const std::string& shown) {
    return ReplacementError(shown,
                            ": is 4 GiB or larger, more than an entry's 32-bit size can hold");
}

// Whether the `count` bytes at `done` of a new content are those `location`
// holds there in the archive.
bool holdsAlready(const ArchiveFile& archive, const TEntryLocation& location, std::uint64_t done,
                  const char* bytes, std::size_t count, char* buffer) {
    // Bytes past the end of the entry or of the archive count as different. With the range known
    // to be inside the archive, a short read below can be treated as an error.
    if (done + count > location.Size || location.Offset + done + count > archive.size())
        return false;
    std::error_code error;
    if (platform::readAt(archive.handle(), location.Offset + done, buffer, count, error) != count)
        throw ArchiveError::readError(error);
    return std::equal(bytes, bytes + count, buffer);
}

ReplacementError changedWhileRead(const std::string& shown) {
    return ReplacementError(shown, " changed while it was read");
}

std::size_t chunk(std::uint64_t left) {
    return static_cast<std::size_t>(std::min<std::uint64_t>(left, ChunkSize));
}

} // namespace

SourceReader::SourceReader(const ArchiveFile& archive)
    : archive_(archive), buffer_(new char[2 * ChunkSize]) {}

SourceReader::~SourceReader() = default;

// Bytes the entry holds already need no hash, and most files held against
// their entries hold their bytes: hashing starts where the bytes part, from
// the first byte.
SourceBytes SourceReader::read(const platform::Handle& file, const std::string& shown,
                               const TEntryLocation* location) {
    SourceBytes bytes;
    if (const std::error_code error = platform::describe(file, bytes.file))
        throw ArchiveError::readError(error);
    if (bytes.file.size >= FieldLimit)
        throw tooLarge(shown);
    // A reported size of 0 may hide content, so such a file is read until a read returns nothing,
    // or up to the limit.
    const std::uint64_t end = bytes.file.size == 0 ? FieldLimit : bytes.file.size;
    bytes.stored = location != nullptr;
    char* const archiveBytes = buffer_.get() + ChunkSize;
    while (bytes.size < end) {
        std::error_code error;
        const std::size_t count =
            platform::readAt(file, bytes.size, buffer_.get(), chunk(end - bytes.size), error);
        if (error)
            throw ArchiveError::readError(error);
        if (count == 0)
            break;
        if (bytes.stored &&
            !holdsAlready(archive_, *location, bytes.size, buffer_.get(), count, archiveBytes)) {
            bytes.stored = false;
            // Runs before this chunk is hashed, to keep the digest in file order. If the first
            // difference is in the third full chunk, the first two (512 KiB) are read again here,
            // then the third is added below. At the first chunk there is nothing to read again.
            hashStart(file, bytes.size, shown);
        }
        if (!bytes.stored)
            digest_.update(buffer_.get(), count);
        bytes.size += count;
    }
    // finish also readies the digest for the next file. An empty file held against an entry stays
    // stored and gets no digest.
    if (!bytes.stored)
        bytes.digest = digest_.finish();
    if (bytes.size >= FieldLimit)
        throw tooLarge(shown);
    platform::FileState after;
    if (const std::error_code error = platform::describe(file, after))
        throw ArchiveError::readError(error);
    // The sizes are compared too, as reading may have stopped early; a reported size of 0 says
    // nothing about the count.
    if (after != bytes.file || (bytes.file.size != 0 && bytes.size != bytes.file.size))
        throw changedWhileRead(shown);
    return bytes;
}

// The first `count` bytes, read again into the half of the buffer the
// archive's bytes no longer need.
void SourceReader::hashStart(const platform::Handle& file, std::uint64_t count,
                             const std::string& shown) {
    // The first half still holds the chunk that differed, which read has yet to hash.
    char* const again = buffer_.get() + ChunkSize;
    for (std::uint64_t done = 0; done < count;) {
        std::error_code error;
        const std::size_t wanted = chunk(count - done);
        if (platform::readAt(file, done, again, wanted, error) != wanted) {
            if (error)
                throw ArchiveError::readError(error);
            throw changedWhileRead(shown);
        }
        digest_.update(again, wanted);
        done += wanted;
    }
}

} // namespace tarnvik
