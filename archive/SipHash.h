#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace tarnvik {

// SipHash-1-3 (Aumasson and Bernstein's keyed hash with one compression and
// three finishing rounds): without the key, which names collide cannot be
// told, however many names one tries. A table keyed by names from an
// archive hashes with it, so that the archive's author cannot choose names
// that crowd one slot. A fixed hash, std::hash among them, can be aimed: its
// code is public, and the table's size follows from the number of entries.
using SipKey = std::array<std::uint64_t, 2>;

// A key from the system's random source, new each time.
SipKey randomSipKey();

// The hash of the eight bytes of `first` (little-endian) followed by `rest`.
std::uint64_t sipHash13(const SipKey& key, std::uint64_t first, std::string_view rest);

// For the standard library's unordered containers keyed by names: SipHash-1-3
// under a key drawn once for the process.
struct KeyedNameHash {
    std::size_t operator()(std::string_view name) const noexcept;
};

} // namespace tarnvik
