#pragma once

#include "archive/EntryTree.h"

#include <vector>

namespace tarnvik::ui {

// The entries replaced since the archive was opened, which the tree and the
// list mark. None until some are marked.
class ReplacedEntries {
public:
    void assign(const std::vector<NodeId>& nodes, std::size_t treeSize);
    bool contains(NodeId node) const { return node < replaced_.size() && replaced_[node]; }
    std::vector<NodeId> nodes() const;

private:
    std::vector<bool> replaced_; // by node
};

} // namespace tarnvik::ui
