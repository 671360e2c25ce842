/*
 * Turns the differences between two hashed archives into tables indexed by the open archive's node
 * ids. The constructor does all the work: it records each change under its node here, marks the
 * folders above it, then gives files only the other archive holds a folder here. The lookups after
 * it only read those tables, so they need no tree, but a node id means something only for the tree
 * that was compared. A default-constructed object has empty tables and answers every lookup with
 * no change, no hash or an empty range.
 */
#include "ComparedEntries.h"

#include "EntryText.h"
#include "archive/ArchiveComparison.h"

#include <QCoreApplication>

namespace tarnvik::ui {

namespace {

// The names from below `folder` down to `node`, joined by '/'.
QString pathBelow(const EntryTree& tree, NodeId folder, NodeId node) {
    // `folder` must be an ancestor of `node`, since the climb stops nowhere else. For a/b/c with
    // `folder` at a, the result is "b/c".
    QString path = displayName(tree.text(node));
    for (NodeId above = tree.parent(node); above != folder; above = tree.parent(above))
        path = displayName(tree.text(above)) + QLatin1Char('/') + path;
    return path;
}

// The node of `here` each node of `other` has the path of, or NoNode.
std::vector<NodeId> nodesHere(const ComparedArchive& other, const ComparedArchive& here) {
    const EntryTree& tree = other.tree();
    std::vector<NodeId> nodes(tree.size(), NoNode);
    if (tree.empty() || here.tree().empty())
        return nodes;
    // The roots are paired without comparing their text. Each other node is looked up only under
    // its parent's match, so below an unmatched folder everything stays NoNode.
    nodes[tree.root()] = here.tree().root();
    // A parent comes before its children in node order.
    for (NodeId id = tree.root() + 1; id < tree.size(); ++id)
        if (const NodeId folder = nodes[tree.parent(id)]; folder != NoNode)
            nodes[id] = here.paths().find(folder, tree.text(id)).value_or(NoNode);
    return nodes;
}

} // namespace

QString changeText(EntryChange change) {
    switch (change) {
    case EntryChange::None:
        return {};
    case EntryChange::Changed:
        return QCoreApplication::translate("ComparedEntries", "changed");
    case EntryChange::OnlyHere:
        return QCoreApplication::translate("ComparedEntries", "only in this archive");
    case EntryChange::OnlyInOther:
        return QCoreApplication::translate("ComparedEntries", "only in the other archive");
    case EntryChange::Moved:
        return QCoreApplication::translate("ComparedEntries", "moved");
    }
    // Reached only by a value outside the enumeration; without a default case, a compiler can warn
    // when a new enumerator is not handled.
    return {};
}

// Light tints, which dark text and light text both read on; the text says
// the same for whoever cannot tell them apart.
QColor changeColor(EntryChange change) {
    switch (change) {
    case EntryChange::None:
        // A default QColor is invalid, which tells "no tint" apart from any real colour.
        return {};
    case EntryChange::Changed:
        return QColor(255, 200, 0, 90);
    case EntryChange::OnlyHere:
        return QColor(230, 60, 60, 80);
    case EntryChange::OnlyInOther:
        return QColor(40, 180, 70, 80);
    case EntryChange::Moved:
        return QColor(60, 120, 240, 80);
    }
    return {};
}

ComparedEntries::ComparedEntries(const ComparedArchive& here, const ComparedArchive& other,
                                 const QString& otherName)
    : active_(true), otherName_(otherName), entries_(here.tree().size()) {
    std::vector<NodeId> onlyInOther;
    // `here` is passed as the old side, so change.old is a node of this tree and change.now one of
    // the other.
    for (const ArchiveChange& change : compareArchives(here, other)) {
        switch (change.kind) {
        case ChangeKind::Changed:
            entries_[change.old].change = EntryChange::Changed;
            // Only changed and moved files get a detail, so the hash lookups return null for any
            // other node. movedTo stays empty here because the path is the same.
            details_[change.old] = {here.hash(change.old), other.hash(change.now), {}};
            ++counts_.changed;
            break;
        case ChangeKind::OnlyInOld:
            entries_[change.old].change = EntryChange::OnlyHere;
            ++counts_.onlyHere;
            break;
        case ChangeKind::Moved:
            entries_[change.old].change = EntryChange::Moved;
            details_[change.old] = {here.hash(change.old), other.hash(change.now),
                                    entryPath(other.tree(), change.now)};
            ++counts_.moved;
            break;
        case ChangeKind::OnlyInNew:
            onlyInOther.push_back(change.now);
            ++counts_.onlyInOther;
            break;
        }
        if (change.old != NoNode)
            markFolders(here.tree(), here.tree().parent(change.old));
    }
    // Runs after the loop because the index by folder is built in one pass over the complete list.
    placeOthers(here, other, onlyInOther);
}

// Up from the folder until one that is marked already.
void ComparedEntries::markFolders(const EntryTree& tree, NodeId node) {
    // Stopping early is sound because every earlier walk went on up to the root or to a marked
    // folder, so all folders above a marked one are marked too.
    for (; node != NoNode && !entries_[node].holdsChanges; node = tree.parent(node))
        entries_[node].holdsChanges = true;
}

// Each file only in the other archive goes in the deepest folder here on its
// path, under the rest of its path: a screen shows it where the user would
// look for it.
void ComparedEntries::placeOthers(const ComparedArchive& here, const ComparedArchive& other,
                                  const std::vector<NodeId>& onlyInOther) {
    const EntryTree& hereTree = here.tree();
    const EntryTree& otherTree = other.tree();
    const std::vector<NodeId> nodes = nodesHere(other, here);
    std::vector<NodeId> folders;
    for (const NodeId id : onlyInOther) {
        // Climbs past folders that have no match here, and past those whose path is a file here,
        // since a file cannot show others inside it. The root ends the climb.
        NodeId above = otherTree.parent(id);
        while (above != otherTree.root() &&
               (nodes[above] == NoNode || hereTree.kind(nodes[above]) == ekFile))
            above = otherTree.parent(above);
        const NodeId folder = nodes[above];
        others_.push_back({pathBelow(otherTree, above, id), entryPath(otherTree, id),
                           otherTree.location(id)->Size});
        folders.push_back(folder);
        markFolders(hereTree, folder);
    }
    // Groups the files by folder with a counting sort. For three nodes and folders {2, 0, 2}, the
    // counts, kept one slot late, are {0, 1, 0, 2} and sum up to {0, 1, 1, 3}; othersByFolder_
    // becomes {1, 0, 2}, and folder 2 owns slots 1 and 2.
    folderStart_.assign(hereTree.size() + 1, 0);
    for (const NodeId folder : folders)
        ++folderStart_[folder + 1];
    for (std::size_t i = 1; i < folderStart_.size(); ++i)
        folderStart_[i] += folderStart_[i - 1];
    othersByFolder_.resize(folders.size());
    // A copy serves as the write positions, so that folderStart_ keeps the bounds othersIn reads.
    // Filling in index order keeps each folder's files in the order they were found.
    std::vector<std::uint32_t> next(folderStart_.begin(), folderStart_.end() - 1);
    for (std::uint32_t i = 0; i < folders.size(); ++i)
        othersByFolder_[next[folders[i]]++] = i;
}

EntryChange ComparedEntries::change(NodeId node) const {
    return node < entries_.size() ? entries_[node].change : EntryChange::None;
}

bool ComparedEntries::holdsChanges(NodeId folder) const {
    return folder < entries_.size() && entries_[folder].holdsChanges;
}

QString ComparedEntries::movedTo(NodeId node) const {
    const auto detail = details_.find(node);
    return detail == details_.end() ? QString() : detail->second.movedTo;
}

// The pointer leads into details_, so it must not be kept once this object is assigned to or
// destroyed.
const Sha256* ComparedEntries::hashHere(NodeId node) const {
    const auto detail = details_.find(node);
    return detail == details_.end() ? nullptr : &detail->second.here;
}

const Sha256* ComparedEntries::hashInOther(NodeId node) const {
    const auto detail = details_.find(node);
    return detail == details_.end() ? nullptr : &detail->second.inOther;
}

QString ComparedEntries::describe(NodeId node) const {
    const EntryChange kind = change(node);
    if (kind == EntryChange::Moved)
        return QCoreApplication::translate("ComparedEntries", "moved to %1")
            .arg(shownText(movedTo(node)));
    // A folder's own change, if it has one, takes precedence over what it holds.
    if (kind == EntryChange::None && holdsChanges(node))
        return QCoreApplication::translate("ComparedEntries", "holds changes");
    return changeText(kind);
}

std::span<const std::uint32_t> ComparedEntries::othersIn(NodeId folder) const {
    // The end of a folder's range is read from the next slot, so that slot must exist; an inactive
    // object has none.
    if (folder + 1 >= folderStart_.size())
        return {};
    return std::span(othersByFolder_)
        .subspan(folderStart_[folder], folderStart_[folder + 1] - folderStart_[folder]);
}

} // namespace tarnvik::ui
