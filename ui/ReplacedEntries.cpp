/*
 * Keeps a flag per node, so that contains() is a lookup by index; nodes() gives the marked ones
 * back in ascending order.
 */
#include "ReplacedEntries.h"

namespace tarnvik::ui {

void ReplacedEntries::assign(const std::vector<NodeId>& nodes, std::size_t treeSize) {
    // Drops earlier marks; without nodes no flags are kept at all.
    replaced_.assign(nodes.empty() ? 0 : treeSize, false);
    for (const NodeId node : nodes)
        if (node < replaced_.size())
            replaced_[node] = true;
}

std::vector<NodeId> ReplacedEntries::nodes() const {
    std::vector<NodeId> nodes;
    for (NodeId node = 0; node < replaced_.size(); ++node)
        if (replaced_[node])
            nodes.push_back(node);
    return nodes;
}

} // namespace tarnvik::ui
