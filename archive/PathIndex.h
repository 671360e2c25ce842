#pragma once

#include "EntryTree.h"
#include "LargeArray.h"
#include "SipHash.h"

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace tarnvik {

// Numbers the paths of a tree's nodes, so that paths are compared without
// ever being written out: two nodes get one number when their names are the
// same bytes and the folders above them have one number. A path's number is
// the id of its first node. Each node costs the same however deep it lies,
// where a path held whole costs its depth, which a deep tree squares.
//
// The numbers of (folder, name) sit in one array probed from their hash, so
// that a look-up costs a cache miss or two, where a map of nodes pays for a
// node (allocated, then freed) and the pointers to it. The tree must outlive
// the index.
class PathIndex {
public:
    explicit PathIndex(const EntryTree& tree);

    // The root's number is its own id.
    NodeId number(NodeId id) const { return numbers_[id]; }
    // The number of the path `name` below the path numbered `folder`, if the
    // tree holds it.
    std::optional<NodeId> find(NodeId folder, std::string_view name) const;

private:
    struct Slot {
        NodeId node = NoNode;  // the path's first node, its number
        std::uint32_t tag = 0; // more of the hash, compared before the node
    };

    std::size_t hashOf(NodeId folder, std::string_view name) const;
    // The slot holding the path, or the empty one where it would go.
    std::size_t slotOf(NodeId folder, std::string_view name, std::size_t hash) const;

    const EntryTree& tree_;
    SipKey key_;
    std::vector<NodeId, LargeArrayAllocator<NodeId>> numbers_;
    // Huge pages where the system gives them: a million paths' slots span
    // 32 MiB, and each look-up lands on a page of its own.
    std::vector<Slot, LargeArrayAllocator<Slot>> slots_;
};

// Which file of its path each file node is, counted from 1 in tree order (0
// for the other nodes): a Data file may hold several files of one path.
std::vector<std::uint32_t> fileOccurrences(const EntryTree& tree, const PathIndex& paths);

} // namespace tarnvik
