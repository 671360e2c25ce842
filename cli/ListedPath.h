#pragma once

#include "archive/EntryTree.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tarnvik::cli {

// The node's path as the text listing shows it (its names escaped, joined by
// "/"), which reads back to this one entry as a PATH argument.
std::string listedPath(const EntryTree& tree, NodeId id);

// The listed path of a file, followed by "#N" for the Nth file of the path
// from the second on. A "#" inside a name is listed as \x23, so this names
// the one file, however the archive's names read.
std::string listedFilePath(const EntryTree& tree, NodeId id, std::uint32_t occurrence);

// Names entries in messages as above, a folder's path ending in "/". What
// the "#N" takes is worked out when the first name is asked for, as most
// runs name no entry.
class EntryNames {
public:
    explicit EntryNames(const EntryTree& tree);

    std::string operator()(NodeId id);

private:
    const EntryTree& tree_;
    std::vector<std::uint32_t> occurrences_;
};

} // namespace tarnvik::cli
