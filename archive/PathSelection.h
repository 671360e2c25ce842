#pragma once

#include "EntryTree.h"

#include <cstdint>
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

// A path and, where it picks one of the files it names, which one: counted
// from 1 in tree order, as several files may share a path; 0 for every node
// it names.
struct PathChoice {
    EntryPath path;
    std::uint32_t file = 0;

    friend bool operator==(const PathChoice&, const PathChoice&) = default;
};

// The nodes the choice names: findPath's, or the file it picks (none where
// the path names fewer files).
std::vector<NodeId> findChoice(const EntryTree& tree, const PathChoice& choice);

} // namespace tarnvik
