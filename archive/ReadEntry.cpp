/*
 * Clips a requested range of an entry, then reads it whole or throws.
 */
#include "ReadEntry.h"

#include "ArchiveError.h"
#include "ArchiveFile.h"

#include <algorithm>

namespace tarnvik {

std::size_t ReadEntry(const ArchiveFile& archive, const TEntryLocation& location,
                      std::uint32_t offset, std::size_t count, void* buffer) {
    // Past this check, the subtraction below cannot wrap.
    if (offset >= location.Size)
        return 0;
    const std::size_t wanted =
        std::min({count, ReadEntryLimit, std::size_t{location.Size - offset}});
    // Widened to 64 bits before adding, so the sum cannot wrap at 32.
    if (archive.readAt(std::uint64_t{location.Offset} + offset, buffer, wanted) != wanted)
        throw ArchiveError::readError();
    return wanted;
}

} // namespace tarnvik
