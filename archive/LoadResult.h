#pragma once

#include <cstdint>

namespace tarnvik {

// How a directory read went. A directory that ends early is not an error: the
// tree holds what was read, and `complete` says it is not all there is.
struct LoadResult {
    std::uint64_t recordsRead = 0;
    // What the header announces: the Bundle's record count, or the Data
    // file's directory length in records.
    std::uint64_t recordsExpected = 0;
    bool complete = true;
};

} // namespace tarnvik
