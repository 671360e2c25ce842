#include "ListedPath.h"

#include "NameText.h"

#include <vector>

namespace tarnvik::cli {

std::string listedPath(const EntryTree& tree, NodeId id) {
    std::vector<NodeId> chain;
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

} // namespace tarnvik::cli
