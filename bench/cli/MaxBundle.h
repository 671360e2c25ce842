#pragma once

#include "fixture/ArchiveImages.h"

#include <vector>

namespace tarnvik::bench {

inline constexpr std::uint16_t MaxBundleRecords = 65535;

// The largest Bundle the format allows: 65,535 stored files, three to four
// folders deep as the game lays its files out, of 0 to 2,047 bytes each
// (64 MiB in all).
std::vector<fixture::StoredFile> maxBundleFiles();

} // namespace tarnvik::bench
