#pragma once

#include "archive/EntryTree.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace tarnvik::cli {

// Visits every node below the root in pre-order (a node, then its children in
// order) with its depth, 1 for the root's children. `visit(node, depth)`
// returns whether to go into the node's children. Keeps its own stack, so a
// tree of any depth costs time and memory in proportion to its nodes.
template <class Visit> void visitPreOrder(const EntryTree& tree, Visit&& visit) {
    if (tree.empty())
        return;
    std::vector<std::pair<NodeId, std::uint32_t>> pending;
    const auto pushChildren = [&](NodeId id, std::uint32_t depth) {
        const auto children = tree.children(id);
        for (auto child = children.rbegin(); child != children.rend(); ++child)
            pending.emplace_back(*child, depth);
    };
    pushChildren(tree.root(), 1);
    while (!pending.empty()) {
        const auto [id, depth] = pending.back();
        pending.pop_back();
        if (visit(id, depth))
            pushChildren(id, depth + 1);
    }
}

} // namespace tarnvik::cli
