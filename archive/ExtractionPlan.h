#pragma once

#include "EntryTree.h"
#include "PathSelection.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace tarnvik {

// One folder to make or file to write, below the step before it of one depth
// less.
struct ExtractionStep {
    NodeId node;
    std::uint32_t depth;    // 1 for a step right in the output folder
    std::string outputName; // one file name: no separator, at most MaxNameBytes
    bool renamed;           // the output name is not the archive name as UTF-8
};

// What an extraction writes, in tree pre-order, before anything is written.
// Every folder's entries get output names together (safeFileName, then
// SiblingNames in tree order), so an entry's name does not depend on what
// else is selected.
struct ExtractionPlan {
    std::vector<ExtractionStep> steps;
    std::vector<PathChoice> unmatchedPaths;
    std::uint64_t files = 0;
    std::uint64_t bytes = 0;
};

// The names on disk of a folder's entries, as every plan gives them:
// `named(child, name, renamed)` for each child in order, `renamed` telling
// whether the name is other than the archive name as UTF-8. For a reader of
// the tree that names folders one at a time, such as a mount.
void nameFolderEntries(const EntryTree& tree, NodeId folder,
                       const std::function<void(NodeId, std::string&&, bool)>& named);

// With no `paths`, every folder and file; otherwise the nodes the paths name
// (findChoice), everything below the folders among them, and the folders on
// the way to them.
ExtractionPlan planExtraction(const EntryTree& tree, const std::vector<PathChoice>& paths);

// These nodes (folders and files, the root standing for all its children),
// everything below the folders among them, and the folders on the way to
// them: each entry under its path below the output folder, named as
// planExtraction names it.
ExtractionPlan planEntries(const EntryTree& tree, const std::vector<NodeId>& nodes);

// A folder or file and everything below it, the node itself right in the
// output folder under the name it gets among its siblings; the root stands
// for all its children.
ExtractionPlan planSubtree(const EntryTree& tree, NodeId node);

// File nodes side by side in the output folder: the first under `firstName`
// as the user gave it, the others under their safe names, none the same.
ExtractionPlan planFiles(const EntryTree& tree, const std::vector<NodeId>& files,
                         const std::string& firstName);

} // namespace tarnvik
