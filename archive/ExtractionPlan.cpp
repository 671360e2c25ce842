/*
 * Turns a choice of tree nodes into a flat list of steps, touching no disk. The planners for paths
 * and for node lists mark the chosen nodes, then share one pre-order walk that pushes a step per
 * marked node. A folder's children are named just before the walk goes down into it, so a name is
 * ready when its node is visited. Planning a subtree or a list of files needs no marks.
 */
#include "ExtractionPlan.h"

#include "PathSelection.h"
#include "PreOrder.h"
#include "SafeName.h"
#include "Windows1252.h"

namespace tarnvik {

namespace {

// OnTheWay gives a folder its own step but passes nothing down. With only a/b chosen, a is
// OnTheWay, b is Selected and a/c stays Unselected.
enum Mark : std::uint8_t { Unselected, OnTheWay, Selected };

struct OutputName {
    std::string name;
    bool renamed = false;
};

// The root marked stands for all its children.
void markSelected(const EntryTree& tree, NodeId id, std::vector<std::uint8_t>& marks) {
    marks[id] = Selected;
    if (id == tree.root())
        return;
    // Stops at the first folder already marked, whose own way up is.
    for (NodeId up = tree.parent(id); up != tree.root() && marks[up] == Unselected;
         up = tree.parent(up))
        marks[up] = OnTheWay;
}

void nameChildren(const EntryTree& tree, NodeId folder, std::vector<OutputName>& names) {
    nameFolderEntries(tree, folder, [&](NodeId child, std::string&& name, bool renamed) {
        names[child] = {std::move(name), renamed};
    });
}

void addStep(ExtractionPlan& plan, const EntryTree& tree, NodeId id, std::uint32_t depth,
             OutputName& name) {
    // Moves the name out of the caller's table, so a node can be added only once.
    plan.steps.push_back({id, depth, std::move(name.name), name.renamed});
    if (const TEntryLocation* location = tree.location(id)) {
        ++plan.files;
        // Counted per file: two files sharing one 4 MiB range add 8 MiB.
        plan.bytes += location->Size;
    }
}

// Walks the tree once, through the folders marked and on the way to them
// only, so that every folder's entries are named as a whole.
void planMarked(const EntryTree& tree, std::vector<std::uint8_t>& marks, ExtractionPlan& plan) {
    std::vector<OutputName> names(tree.size());
    nameChildren(tree, tree.root(), names);
    visitPreOrder(tree, [&](NodeId id, std::uint32_t depth) {
        // Relies on pre-order: the parent's mark is final by now, so Selected spreads down one
        // level at a time.
        if (marks[tree.parent(id)] == Selected)
            marks[id] = Selected;
        // Skipping the whole subtree loses nothing, since a chosen node below would have marked
        // this folder OnTheWay.
        if (marks[id] == Unselected)
            return false;
        addStep(plan, tree, id, depth, names[id]);
        if (tree.kind(id) != ekFolder)
            return false;
        nameChildren(tree, id, names);
        return true;
    });
}

} // namespace

void nameFolderEntries(const EntryTree& tree, NodeId folder,
                       const std::function<void(NodeId, std::string&&, bool)>& named) {
    SiblingNames siblings;
    for (const NodeId child : tree.children(folder)) {
        const std::string_view text = tree.text(child);
        std::string name = siblings.claim(safeFileName(text));
        // Compared after claim(), so a name changed only to differ from a sibling's counts as
        // renamed too.
        const bool renamed = name != windows1252ToUtf8(text);
        named(child, std::move(name), renamed);
    }
}

ExtractionPlan planExtraction(const EntryTree& tree, const std::vector<PathChoice>& paths) {
    ExtractionPlan plan;
    if (tree.empty())
        return plan;
    // No paths means everything, but paths that all match nothing leave every mark Unselected and
    // give a plan without steps.
    std::vector<std::uint8_t> marks(tree.size(), paths.empty() ? Selected : Unselected);
    for (const PathChoice& path : paths) {
        const std::vector<NodeId> found = findChoice(tree, path);
        if (found.empty())
            plan.unmatchedPaths.push_back(path);
        for (const NodeId id : found)
            markSelected(tree, id, marks);
    }
    planMarked(tree, marks, plan);
    return plan;
}

ExtractionPlan planEntries(const EntryTree& tree, const std::vector<NodeId>& nodes) {
    ExtractionPlan plan;
    // Unlike an empty path list, an empty node list selects nothing.
    if (tree.empty() || nodes.empty())
        return plan;
    std::vector<std::uint8_t> marks(tree.size(), Unselected);
    for (const NodeId id : nodes)
        markSelected(tree, id, marks);
    planMarked(tree, marks, plan);
    return plan;
}

ExtractionPlan planSubtree(const EntryTree& tree, NodeId node) {
    if (tree.empty() || node == tree.root())
        return planExtraction(tree, {});
    ExtractionPlan plan;
    std::vector<OutputName> names(tree.size());
    // Names all the siblings though one is used, so that a clash resolves as in a full extraction.
    nameChildren(tree, tree.parent(node), names);
    addStep(plan, tree, node, 1, names[node]);
    if (tree.kind(node) != ekFolder)
        return plan;
    nameChildren(tree, node, names);
    visitPreOrder(tree, node, [&](NodeId id, std::uint32_t depth) {
        // The walk counts from the node's children as 1; the node itself took depth 1, so they
        // become 2.
        addStep(plan, tree, id, depth + 1, names[id]);
        if (tree.kind(id) != ekFolder)
            return false;
        nameChildren(tree, id, names);
        return true;
    });
    return plan;
}

ExtractionPlan planFiles(const EntryTree& tree, const std::vector<NodeId>& files,
                         const std::string& firstName) {
    ExtractionPlan plan;
    SiblingNames siblings;
    for (const NodeId file : files) {
        const std::string_view text = tree.text(file);
        OutputName name;
        if (plan.steps.empty()) {
            // Claimed before the others, so a later file with the same name is the one that gives
            // way; renamed stays false.
            name.name = siblings.claim(firstName);
        } else {
            name.name = siblings.claim(safeFileName(text));
            name.renamed = name.name != windows1252ToUtf8(text);
        }
        addStep(plan, tree, file, 1, name);
    }
    return plan;
}

} // namespace tarnvik
