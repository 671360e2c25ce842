#include "PathIndex.h"

#include "PreOrder.h"

#include <bit>

namespace tarnvik {

namespace {

// The hash's upper half: its lower bits choose the slot.
std::uint32_t tag(std::size_t hash) {
    return static_cast<std::uint32_t>(static_cast<std::uint64_t>(hash) >> 32);
}

} // namespace

// At most half full, so that a probe passes few other paths. A parent comes
// before its children in node order, so its number is known when they come.
PathIndex::PathIndex(const EntryTree& tree)
    : tree_(tree), key_(randomSipKey()), numbers_(tree.size()),
      slots_(std::bit_ceil(2 * tree.size() + 1)) {
    for (NodeId id = 0; id < tree.size(); ++id) {
        if (id == tree.root()) {
            numbers_[id] = id;
            continue;
        }
        const NodeId folder = numbers_[tree.parent(id)];
        const std::string_view name = tree.text(id);
        const std::size_t hash = hashOf(folder, name);
        Slot& slot = slots_[slotOf(folder, name, hash)];
        if (slot.node == NoNode)
            slot = {id, tag(hash)};
        numbers_[id] = slot.node;
    }
}

std::optional<NodeId> PathIndex::find(NodeId folder, std::string_view name) const {
    const Slot& slot = slots_[slotOf(folder, name, hashOf(folder, name))];
    if (slot.node == NoNode)
        return std::nullopt;
    return slot.node;
}

// Keyed, so that an archive's author cannot choose names that crowd one run
// of slots, which would make every look-up among them walk the whole run.
std::size_t PathIndex::hashOf(NodeId folder, std::string_view name) const {
    return static_cast<std::size_t>(sipHash13(key_, folder, name));
}

std::size_t PathIndex::slotOf(NodeId folder, std::string_view name, std::size_t hash) const {
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
        const Slot& slot = slots_[i];
        if (slot.node == NoNode ||
            (slot.tag == tag(hash) && numbers_[tree_.parent(slot.node)] == folder &&
             tree_.text(slot.node) == name))
            return i;
    }
}

std::vector<std::uint32_t> fileOccurrences(const EntryTree& tree, const PathIndex& paths) {
    std::vector<std::uint32_t> occurrences(tree.size());
    // Counted under each path's number, which is the id of a node of it.
    std::vector<std::uint32_t> filesSoFar(tree.size());
    visitPreOrder(tree, [&](NodeId id, std::uint32_t) {
        if (tree.kind(id) != ekFile)
            return true;
        occurrences[id] = ++filesSoFar[paths.number(id)];
        return false;
    });
    return occurrences;
}

} // namespace tarnvik
