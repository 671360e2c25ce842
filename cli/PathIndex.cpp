/*
 * Maps paths to numbers in a hash table of fixed size, probed slot by slot. Both insert and find
 * go through slotOf, which gives either the path's slot or the empty one that ends its run.
 */
#include "PathIndex.h"

#include <bit>
#include <functional>

namespace tarnvik::cli {

namespace {

// The hash's upper half: its lower bits choose the slot.
std::uint32_t tag(std::size_t hash) {
    return static_cast<std::uint32_t>(hash >> 32);
}

} // namespace

// At most half full, so that a probe passes few other paths.
PathIndex::PathIndex(std::size_t count) : slots_(std::bit_ceil(2 * count + 1)) {}

std::uint32_t PathIndex::insert(std::string_view path, std::uint32_t number) {
    const std::size_t hash = std::hash<std::string_view>()(path);
    Slot& slot = slots_[slotOf(path, hash)];
    // The first number filed for a path stays, so a caller can tell a duplicate by getting back
    // another number than it gave.
    if (slot.number == Empty)
        slot = {path.data(), static_cast<std::uint32_t>(path.size()), tag(hash), number};
    return slot.number;
}

std::optional<std::uint32_t> PathIndex::find(std::string_view path) const {
    const Slot& slot = slots_[slotOf(path, std::hash<std::string_view>()(path))];
    if (slot.number == Empty)
        return std::nullopt;
    return slot.number;
}

std::size_t PathIndex::slotOf(std::string_view path, std::size_t hash) const {
    // The size is a power of two, so the mask wraps the probe: 3 paths get 8 slots and mask 7.
    // Filing more paths than the constructor was told of could leave no empty slot to stop at.
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
        const Slot& slot = slots_[i];
        if (slot.number == Empty || (slot.tag == tag(hash) && slot.size == path.size() &&
                                     std::string_view(slot.text, slot.size) == path))
            return i;
    }
}

} // namespace tarnvik::cli
