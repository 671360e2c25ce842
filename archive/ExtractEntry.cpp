#include "ExtractEntry.h"

#include "ArchiveError.h"
#include "ArchiveFile.h"
#include "Platform.h"

#include <algorithm>
#include <memory>

namespace tarnvik {

namespace {

constexpr std::uint32_t ChunkSize = 61440;

// Copies through a buffer of our own, chunk by chunk.
void copyBuffered(const ArchiveFile& archive, const platform::Handle& output,
                  std::uint64_t position, std::uint32_t size) {
    std::unique_ptr<char[]> buffer(new char[std::min(size, ChunkSize)]);
    for (std::uint32_t remaining = size; remaining > 0;) {
        const std::uint32_t count = std::min(remaining, ChunkSize);
        if (archive.readAt(position, buffer.get(), count) != count)
            throw ArchiveError::readError();
        if (const std::error_code error = platform::writeAll(output, buffer.get(), count))
            throw ArchiveError::writeError(error);
        position += count;
        remaining -= count;
    }
}

// Opens `fileName` for writing, refusing the archive itself, which emptying
// would destroy while it is being read. A new file is not truncated: on ext4
// that would make closing it wait for its writeback.
platform::Handle openOutput(const ArchiveFile& archive, const std::string& fileName) {
    std::error_code error;
    platform::Handle output = platform::openForWriting(platform::pathFromUtf8(fileName), error);
    platform::FileIdentity identity;
    std::uint64_t size = 0;
    if (!error)
        error = platform::identify(output, identity, size);
    if (!error && identity == archive.identity())
        error = ExtractionErrc::IsTheArchive;
    if (!error && size != 0)
        error = platform::truncateTo(output, 0);
    if (error)
        throw ArchiveError::cannotCreate(fileName, error);
    return output;
}

} // namespace

void copyEntry(const ArchiveFile& archive, const TEntryLocation& location,
               const platform::Handle& output) {
    const bool regular = platform::isRegular(output);
    std::uint32_t done = regular ? static_cast<std::uint32_t>(platform::copyInKernel(
                                       archive.handle(), location.Offset, output, location.Size))
                                 : 0;
    if (done == location.Size)
        return;
    // Finish chunk by chunk from the last whole chunk the kernel copied: that
    // keeps only whole chunks and tells a read failure from a write failure.
    done -= done % ChunkSize;
    if (regular)
        if (const std::error_code error = platform::truncateTo(output, done))
            throw ArchiveError::writeError(error);
    copyBuffered(archive, output, std::uint64_t{location.Offset} + done, location.Size - done);
}

void ExtractEntry(const ArchiveFile& archive, const TEntryLocation& location,
                  const std::string& fileName) {
    platform::Handle output = openOutput(archive, fileName);
    copyEntry(archive, location, output);
    if (const std::error_code error = output.close())
        throw ArchiveError::writeError(error);
}

} // namespace tarnvik
