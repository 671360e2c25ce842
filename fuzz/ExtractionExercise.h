#pragma once

#include <cstddef>
#include <cstdint>

namespace tarnvik::fuzz {

// Treats `bytes` as the paths of a Bundle's files, one a line, "\" between
// the names, each name any bytes: builds that Bundle, plans the extraction
// of everything and carries it out into an empty scratch folder, which is
// emptied again before it returns. Throws std::logic_error when the engine
// does wrong: a plan name that is no single file name or longer than a file
// name may be, a file written elsewhere than its plan says or outside the
// folder, an entry neither written nor reported, two entries on one file.
void exerciseExtraction(const std::uint8_t* bytes, std::size_t size);

} // namespace tarnvik::fuzz
