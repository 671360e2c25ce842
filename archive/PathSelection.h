#pragma once

#include "EntryTree.h"

#include <string>
#include <vector>

namespace tarnvik {

// A path inside the archive as its names, as UTF-8, from the root's child
// down. Kept as a list, not joined, because a name may hold "/".
using EntryPath = std::vector<std::string>;

// The nodes that `path` names, in tree order: those whose names, read as
// UTF-8, equal its names level by level. As names repeat, a path can name
// several nodes.
std::vector<NodeId> findPath(const EntryTree& tree, const EntryPath& path);

} // namespace tarnvik
