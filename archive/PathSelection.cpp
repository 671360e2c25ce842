#include "PathSelection.h"

#include "Windows1252.h"

#include <string>
#include <utility>

namespace tarnvik {

std::vector<NodeId> findPath(const EntryTree& tree, std::string_view path) {
    std::vector<NodeId> found;
    if (tree.empty())
        return found;
    // Folders whose own path is a prefix of `path`, with the rest of `path`
    // still to match below them.
    std::vector<std::pair<NodeId, std::string_view>> pending{{tree.root(), path}};
    while (!pending.empty()) {
        const auto [folder, rest] = pending.back();
        pending.pop_back();
        const auto children = tree.children(folder);
        std::vector<std::pair<NodeId, std::string_view>> deeper;
        for (const NodeId child : children) {
            const std::string name = windows1252ToUtf8(tree.text(child));
            if (rest == name)
                found.push_back(child);
            else if (tree.kind(child) == ekFolder && rest.size() > name.size() &&
                     rest.starts_with(name) && rest[name.size()] == '/')
                deeper.emplace_back(child, rest.substr(name.size() + 1));
        }
        pending.insert(pending.end(), deeper.rbegin(), deeper.rend());
    }
    return found;
}

} // namespace tarnvik
