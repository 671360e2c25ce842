#pragma once

#include "EntryTree.h"

#include <cstddef>
#include <cstdint>

namespace tarnvik {

class ArchiveFile;

// The most ReadEntry hands over in one call: enough for any preview, small
// enough that a caller never waits on the disk for long.
inline constexpr std::size_t ReadEntryLimit = 8u << 20;

// Reads `count` bytes of the entry from `offset` within it into `buffer`.
// The range is clipped to the entry's end and to ReadEntryLimit; the number
// of bytes read is returned. Throws ArchiveError "Stream read error" when the
// clipped range runs past the end of the archive.
std::size_t ReadEntry(const ArchiveFile& archive, const TEntryLocation& location,
                      std::uint32_t offset, std::size_t count, void* buffer);

} // namespace tarnvik
