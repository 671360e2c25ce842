#pragma once

#include "EntryTree.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace tarnvik {

// Visits every node below `top` in pre-order (a node, then its children in
// order) with its depth, 1 for the children of `top`. `visit(node, depth)`
// returns whether to go into the node's children. Keeps its own stack, so a
// tree of any depth costs time and memory in proportion to its nodes.
template <class Visit> void visitPreOrder(const EntryTree& tree, NodeId top, Visit&& visit) {
    std::vector<std::pair<NodeId, std::uint32_t>> pending;
    const auto pushChildren = [&](NodeId id, std::uint32_t depth) {
        const auto children = tree.children(id);
        for (auto child = children.rbegin(); child != children.rend(); ++child)
            pending.emplace_back(*child, depth);
    };
    pushChildren(top, 1);
    while (!pending.empty()) {
        const auto [id, depth] = pending.back();
        pending.pop_back();
        if (visit(id, depth))
            pushChildren(id, depth + 1);
    }
}

// The same below the root: every node but the root.
template <class Visit> void visitPreOrder(const EntryTree& tree, Visit&& visit) {
    if (!tree.empty())
        visitPreOrder(tree, tree.root(), visit);
}

} // namespace tarnvik
