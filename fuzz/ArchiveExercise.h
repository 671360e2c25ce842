#pragma once

#include "archive/ArchiveKind.h"

#include <cstddef>
#include <cstdint>

namespace tarnvik::fuzz {

// Treats `bytes` as an archive of the given kind: loads it from a scratch
// file, walks the whole tree, and extracts the first few stored files into a
// scratch folder, which is emptied again before it returns. The load and the
// extractions may fail only in the documented ways (ArchiveError); anything
// else the library does wrong - a tree whose parts disagree, a load result
// that contradicts the tree, an extraction that succeeds past the archive's
// end or leaves more than whole chunks behind - throws std::logic_error.
void exerciseArchive(ArchiveKind kind, const std::uint8_t* bytes, std::size_t size);

} // namespace tarnvik::fuzz
