#include "ExtractEntry.h"

#include "ArchiveError.h"
#include "ArchiveFile.h"
#include "Platform.h"

#include <algorithm>
#include <memory>

namespace tarnvik {

namespace {

constexpr std::uint32_t ChunkSize = 61440;
constexpr std::uint32_t PageSize = 4096;
// Below this an entry is copied in one call, wherever it starts.
constexpr std::uint32_t AlignFrom = 1u << 20;

// Lets the kernel copy `size` bytes at `position` and returns how many it
// copied. It copies from a position off a page border at about two thirds
// of its speed, so a large entry goes in a short first piece up to the next
// border and then the rest.
std::uint32_t copyPageAligned(const ArchiveFile& archive, std::uint64_t position,
                              const platform::Handle& output, std::uint32_t size) {
    const auto lead = static_cast<std::uint32_t>((PageSize - position % PageSize) % PageSize);
    std::uint32_t done = 0;
    if (size >= AlignFrom && lead != 0) {
        done = static_cast<std::uint32_t>(
            platform::copyInKernel(archive.handle(), position, output, lead));
        if (done != lead)
            return done;
    }
    return done + static_cast<std::uint32_t>(platform::copyInKernel(
                      archive.handle(), position + done, output, size - done));
}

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
               const platform::Handle& output, bool outputIsRegular) {
    const std::uint32_t done =
        outputIsRegular ? copyPageAligned(archive, location.Offset, output, location.Size) : 0;
    if (done == location.Size)
        return;
    // Finish chunk by chunk from the last whole chunk the kernel copied: that
    // keeps only whole chunks and tells a read failure from a write failure.
    const std::uint32_t whole = done - done % ChunkSize;
    if (outputIsRegular)
        if (const std::error_code error = platform::truncateTo(output, whole))
            throw ArchiveError::writeError(error);
    copyBuffered(archive, output, std::uint64_t{location.Offset} + whole, location.Size - whole);
}

void ExtractEntry(const ArchiveFile& archive, const TEntryLocation& location,
                  const std::string& fileName) {
    platform::Handle output = openOutput(archive, fileName);
    copyEntry(archive, location, output, platform::isRegular(output));
    if (const std::error_code error = output.close())
        throw ArchiveError::writeError(error);
}

} // namespace tarnvik
