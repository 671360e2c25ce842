#pragma once

#include "EntryTree.h"

#include <string_view>
#include <vector>

namespace tarnvik {

// The nodes that `path` names: those whose names, read as UTF-8 and joined
// with "/" from the root's child down, equal it. As names may hold "/" and
// repeat, a path can name several nodes.
std::vector<NodeId> findPath(const EntryTree& tree, std::string_view path);

} // namespace tarnvik
