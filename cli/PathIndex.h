#pragma once

#include "archive/LargeArray.h"

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace tarnvik::cli {

// Numbers by path for a million paths and more: one array probed from the
// path's hash, so that a look-up costs a cache miss or two, where a map of
// nodes pays for a node (allocated, then freed) and the pointers to it. The
// paths are views: their text must stay where it is while the index is used.
class PathIndex {
public:
    // Room for `count` paths.
    explicit PathIndex(std::size_t count);

    // Files `path` under `number` (below UINT32_MAX) unless it is there
    // already; returns the number it is under.
    std::uint32_t insert(std::string_view path, std::uint32_t number);
    std::optional<std::uint32_t> find(std::string_view path) const;

private:
    static constexpr std::uint32_t Empty = UINT32_MAX;
    struct Slot {
        const char* text = nullptr;
        std::uint32_t size = 0;
        std::uint32_t tag = 0; // more of the path's hash, compared before the text
        std::uint32_t number = Empty;
    };

    // The slot holding `path`, or the empty one where it would go.
    std::size_t slotOf(std::string_view path, std::size_t hash) const;

    // Huge pages where the system gives them: a million paths' slots span
    // 48 MiB, and each look-up lands on a page of its own.
    std::vector<Slot, LargeArrayAllocator<Slot>> slots_;
};

} // namespace tarnvik::cli
