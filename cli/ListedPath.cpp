/*
 * Spells entries as paths by climbing from the node to the root, then joining the names in
 * reverse.
 */
#include "ListedPath.h"

#include "NameText.h"
#include "archive/PathIndex.h"

namespace tarnvik::cli {

std::string listedPath(const EntryTree& tree, NodeId id) {
    std::vector<NodeId> chain;
    // The root's own name is left out, so the root's path is empty.
    for (NodeId node = id; node != tree.root(); node = tree.parent(node))
        chain.push_back(node);
    std::string path;
    for (auto node = chain.rbegin(); node != chain.rend(); ++node) {
        if (!path.empty())
            path += '/';
        appendListedName(path, tree.text(*node));
    }
    return path;
}

std::string listedFilePath(const EntryTree& tree, NodeId id, std::uint32_t occurrence) {
    std::string path = listedPath(tree, id);
    if (occurrence > 1)
        path += '#' + std::to_string(occurrence);
    return path;
}

EntryNames::EntryNames(const EntryTree& tree) : tree_(tree) {}

std::string EntryNames::operator()(NodeId id) {
    // Folders return before the occurrences are needed; the root comes out as "/".
    if (tree_.kind(id) != ekFile)
        return listedPath(tree_, id) + '/';
    // Empty means not worked out yet. Later calls index the same vector by node id, so the tree
    // must not change between calls.
    if (occurrences_.empty())
        occurrences_ = fileOccurrences(tree_, PathIndex(tree_));
    return listedFilePath(tree_, id, occurrences_[id]);
}

} // namespace tarnvik::cli
