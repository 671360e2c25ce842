#include "PathSelection.h"

#include "Windows1252.h"

namespace tarnvik {

std::vector<NodeId> findPath(const EntryTree& tree, const EntryPath& path) {
    if (tree.empty() || path.empty())
        return {};
    // The nodes named by the path's first names, level by level; in tree
    // order, as each level keeps the order of the one above.
    std::vector<NodeId> level{tree.root()};
    for (std::size_t depth = 0; depth < path.size() && !level.empty(); ++depth) {
        const bool last = depth + 1 == path.size();
        std::vector<NodeId> next;
        for (const NodeId folder : level)
            for (const NodeId child : tree.children(folder))
                if ((last || tree.kind(child) == ekFolder) &&
                    windows1252ToUtf8(tree.text(child)) == path[depth])
                    next.push_back(child);
        level = std::move(next);
    }
    return level;
}

std::vector<NodeId> findChoice(const EntryTree& tree, const PathChoice& choice) {
    std::vector<NodeId> found = findPath(tree, choice.path);
    if (choice.file == 0)
        return found;
    std::erase_if(found, [&](NodeId id) { return tree.kind(id) != ekFile; });
    if (choice.file > found.size())
        return {};
    return {found[choice.file - 1]};
}

} // namespace tarnvik
