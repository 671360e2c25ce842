#pragma once

#include "archive/EntryTree.h"
#include "archive/SipHash.h"

#include <cstddef>
#include <string_view>
#include <vector>

namespace tarnvik::cli {

// (folder, name) -> entry: open addressing over node ids, sized for every
// node at once so that nothing moves while it is read. Names come from the
// archive's author, so the hash is keyed afresh for each table: no choice of
// names can make them share slots, and a look-up reads a few slots however
// the names were chosen.
class FolderNameTable {
public:
    explicit FolderNameTable(std::size_t nodes);

    // Puts `node` in under (folder, name); a table holds at most `nodes`.
    void insert(NodeId folder, std::string_view name, NodeId node);

    // The first node put in under (folder, name) for which `isIt(node)`
    // holds, or NoNode. Only the table's nodes are tried, those of other
    // keys among them, so `isIt` tells them apart.
    template <typename IsIt> NodeId find(NodeId folder, std::string_view name, IsIt&& isIt) const {
        for (std::size_t slot = slotOf(folder, name); slots_[slot] != NoNode; slot = next(slot))
            if (isIt(slots_[slot]))
                return slots_[slot];
        return NoNode;
    }

    std::size_t slotCount() const { return slots_.size(); }

private:
    std::size_t slotOf(NodeId folder, std::string_view name) const;
    std::size_t next(std::size_t slot) const { return slot + 1 == slots_.size() ? 0 : slot + 1; }

    SipKey key_;
    std::vector<NodeId> slots_;
};

} // namespace tarnvik::cli
