/*
 * Appends nodes that know their parent and row, and lays out the child lists only in build(), so
 * children() has no valid ranges before that.
 */
#include "EntryTree.h"

namespace tarnvik {

std::span<const NodeId> EntryTree::children(NodeId id) const {
    const Node& node = nodes_[id];
    return std::span(childIds_).subspan(node.firstChild, node.childCount);
}

EntryTreeBuilder::EntryTreeBuilder(std::string_view rootText) {
    tree_.names_.assign(rootText);
    tree_.nodes_.push_back(
        {{}, NoNode, 0, static_cast<std::uint32_t>(rootText.size()), ekArchive, 0, 0, 0});
    tree_.records_.push_back(NoRecord);
}

NodeId EntryTreeBuilder::addChild(NodeId parent, std::string_view text, TEntryKind kind,
                                  TEntryLocation location, RecordNumber record) {
    auto& nodes = tree_.nodes_;
    const auto id = static_cast<NodeId>(nodes.size());
    // The old count becomes the new node's row. It is raised before push_back, which may move the
    // nodes.
    const std::uint32_t row = nodes[parent].childCount++;
    nodes.push_back({location, parent, static_cast<std::uint32_t>(tree_.names_.size()),
                     static_cast<std::uint32_t>(text.size()), kind, row, 0, 0});
    tree_.records_.push_back(record);
    tree_.names_.append(text);
    return id;
}

void EntryTreeBuilder::reserve(std::size_t nodes, std::size_t nameBytes) {
    tree_.nodes_.reserve(nodes);
    tree_.records_.reserve(nodes);
    tree_.names_.reserve(nameBytes);
}

EntryTree EntryTreeBuilder::build() && {
    auto& nodes = tree_.nodes_;
    std::uint32_t next = 0;
    // With nodes 1 and 3 under the root and 2 under 1, the ranges start at 0, 2, 3, 3 and
    // childIds_ ends up as 1, 3, 2.
    for (auto& node : nodes) {
        node.firstChild = next;
        next += node.childCount;
    }
    tree_.childIds_.resize(next);
    // Skips the root, whose parent NoNode is no valid index.
    for (NodeId id = 1; id < nodes.size(); ++id) {
        const EntryTree::Node& node = nodes[id];
        tree_.childIds_[nodes[node.parent].firstChild + node.row] = id;
    }
    return std::move(tree_);
}

} // namespace tarnvik
