/*
 * Saves the selection as entry names and finds it again in a tree whose NodeIds may have changed.
 * entryPlaceIn() notes the path of the tree's node and the names of the list's rows;
 * goToEntryPlace() walks that path down from the root, makes the node current and then matches the
 * names against whatever rows the list holds at that point. The tree therefore has to be set
 * before the list is searched.
 */
#include "EntryPlace.h"

#include "EntryListModel.h"
#include "EntryTreeModel.h"
#include "UnitMain.h"

#include <QItemSelectionModel>
#include <QTreeView>
#include <algorithm>

namespace tarnvik::ui {

namespace {

std::vector<std::string> namesDownTo(const EntryTree& tree, NodeId node) {
    std::vector<std::string> names;
    // Climbing gathers the names deepest first: for a/b/c they come as c, b, a and are reversed
    // below. The root itself adds nothing, so its path is an empty list.
    for (; node != tree.root(); node = tree.parent(node))
        names.emplace_back(tree.text(node));
    std::reverse(names.begin(), names.end());
    return names;
}

// The first node of each name in turn, each looked for among the children
// of the one before: a walk no longer than the folders it passes.
NodeId nodeAt(const EntryTree& tree, const std::vector<std::string>& names) {
    NodeId node = tree.root();
    for (const std::string& name : names) {
        // A file counts as having no children, so a path that leads on through what is now a file
        // ends as not found.
        const std::uint32_t count = tree.kind(node) == ekFile ? 0 : tree.childCount(node);
        NodeId found = NoNode;
        for (std::uint32_t i = 0; i < count && found == NoNode; ++i)
            if (tree.text(tree.child(node, i)) == name)
                found = tree.child(node, i);
        // One missing name fails the whole path; the nearest surviving folder is not used instead.
        if (found == NoNode)
            return NoNode;
        node = found;
    }
    return node;
}

} // namespace

EntryPlace entryPlaceIn(const TFormMain& window) {
    EntryPlace place;
    const EntryTree& tree = window.archive().tree();
    const QModelIndexList chosen = window.treeView()->selectionModel()->selectedIndexes();
    if (!chosen.isEmpty())
        place.treeNode = namesDownTo(tree, window.treeModel()->node(chosen.front()));
    // Rows found by a find lie in many folders; the tree's folder is the
    // place to go back to.
    const EntryListModel& list = *window.listModel();
    if (list.showsFound())
        return place;
    for (const QModelIndex& row : window.listSelection()->selectedRows())
        place.rows.emplace_back(tree.text(list.node(row.row())));
    // goToEntryPlace() looks names up with a binary search, which needs this order.
    std::sort(place.rows.begin(), place.rows.end());
    if (const QModelIndex current = window.listSelection()->currentIndex(); current.isValid())
        place.current = tree.text(list.node(current.row()));
    return place;
}

void goToEntryPlace(TFormMain& window, const EntryPlace& place) {
    // Nothing was selected, which differs from an empty path: that one means the root and goes on.
    if (!place.treeNode)
        return;
    const EntryTree& tree = window.archive().tree();
    const NodeId treeNode = nodeAt(tree, *place.treeNode);
    if (treeNode == NoNode)
        return;
    const QModelIndex node = window.treeModel()->indexOf(treeNode);
    window.treeView()->setCurrentIndex(node);
    window.treeView()->scrollTo(node);
    const EntryListModel& list = *window.listModel();
    QItemSelectionModel& selection = *window.listSelection();
    for (int row = 0; row < list.rowCount(); ++row) {
        const std::string_view name = tree.text(list.node(row));
        // Names are all there is to go by, so if several rows share a saved name, each of them is
        // selected.
        if (std::binary_search(place.rows.begin(), place.rows.end(), name))
            selection.select(list.index(row, 0),
                             QItemSelectionModel::Select | QItemSelectionModel::Rows);
        // NoUpdate moves the current row without touching the selection built up by this loop.
        if (place.current && name == *place.current)
            selection.setCurrentIndex(list.index(row, 0), QItemSelectionModel::NoUpdate);
    }
}

} // namespace tarnvik::ui
