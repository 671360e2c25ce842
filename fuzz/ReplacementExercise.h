#pragma once

#include <cstddef>
#include <cstdint>

namespace tarnvik::fuzz {

// Treats `bytes` as a source of choices: builds an archive of either kind
// whose every byte the readers skip (header, the rest of a record, the bytes
// after a name's end, the gaps between entries) comes from the input,
// replaces one of its files with new bytes of a chosen length, and checks
// the result in a scratch folder that is emptied again before it returns.
// Throws std::logic_error when the replacement does wrong: a byte outside
// the entry's old data, its size and offset fields and the appended end
// changed, the entry not holding the new bytes, another entry moved or
// changed, or a refused replacement that left a file behind.
void exerciseReplacement(const std::uint8_t* bytes, std::size_t size);

} // namespace tarnvik::fuzz
