/*
 * Records where the user is in the archive as node ids, and goes back there after the window has
 * opened an archive again. Ids are used because model indexes do not outlive the models' contents.
 * Going back runs from the outside in: open folders first, then the chosen tree node, then the
 * list's rows, which are matched against what the list holds at that moment.
 */
#include "NodePlace.h"

#include "EntryListModel.h"
#include "EntryTreeModel.h"
#include "UnitMain.h"

#include <QItemSelectionModel>
#include <QTreeView>
#include <algorithm>

namespace tarnvik::ui {

namespace {

// Only the folders that show are walked: an open folder's children are
// looked at, a closed one's never.
std::vector<NodeId> expandedIn(const QTreeView& view, const EntryTreeModel& model) {
    std::vector<NodeId> expanded;
    std::vector<QModelIndex> open;
    for (int row = 0; row < model.rowCount(); ++row)
        open.push_back(model.index(row, 0));
    // A folder is recorded before its children are pushed, so parents come first, as expanding
    // them again needs. Siblings come out last first: with A and B open at the top and C open in
    // A, the result is B, A, C.
    while (!open.empty()) {
        const QModelIndex node = open.back();
        open.pop_back();
        if (!view.isExpanded(node))
            continue;
        expanded.push_back(model.node(node));
        for (int row = 0; row < model.rowCount(node); ++row)
            open.push_back(model.index(row, 0, node));
    }
    return expanded;
}

} // namespace

ListRows listRowsIn(const TFormMain& window) {
    ListRows rows;
    const EntryListModel& list = *window.listModel();
    for (const QModelIndex& row : window.listSelection()->selectedRows())
        if (!list.isOther(row.row()))
            rows.selected.push_back(list.node(row.row()));
    // selectListRows searches this vector by bisection, so it must be sorted; the selection model
    // promises no order.
    std::sort(rows.selected.begin(), rows.selected.end());
    if (const QModelIndex current = window.listSelection()->currentIndex();
        current.isValid() && !list.isOther(current.row()))
        rows.current = list.node(current.row());
    return rows;
}

void selectListRows(TFormMain& window, const ListRows& rows) {
    const EntryListModel& list = *window.listModel();
    QItemSelectionModel& selection = *window.listSelection();
    QItemSelection chosen;
    for (int row = 0; row < list.rowCount(); ++row) {
        if (list.isOther(row))
            continue;
        const NodeId id = list.node(row);
        if (std::binary_search(rows.selected.begin(), rows.selected.end(), id))
            chosen.select(list.index(row, 0), list.index(row, 0));
        // NoUpdate moves the current row without touching the selection.
        if (id == rows.current)
            selection.setCurrentIndex(list.index(row, 0), QItemSelectionModel::NoUpdate);
    }
    // The rows are selected in one call, so the selection changes once, not row by row. Select
    // adds to what is already selected.
    if (!chosen.isEmpty())
        selection.select(chosen, QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

NodePlace nodePlaceIn(const TFormMain& window) {
    NodePlace place;
    const QModelIndexList chosen = window.treeView()->selectionModel()->selectedIndexes();
    if (!chosen.isEmpty())
        place.treeNode = window.treeModel()->node(chosen.front());
    place.expanded = expandedIn(*window.treeView(), *window.treeModel());
    place.rows = listRowsIn(window);
    return place;
}

void goToNodePlace(TFormMain& window, const NodePlace& place) {
    const EntryTree& tree = window.archive().tree();
    // An id past the end of the tree, or one that is now a file, is skipped: node 40 means nothing
    // in a tree of 30.
    for (const NodeId folder : place.expanded)
        if (folder < tree.size() && tree.kind(folder) != ekFile)
            window.treeView()->expand(window.treeModel()->indexOf(folder));
    if (place.treeNode == NoNode || place.treeNode >= tree.size())
        return;
    const QModelIndex node = window.treeModel()->indexOf(place.treeNode);
    window.treeView()->setCurrentIndex(node);
    window.treeView()->scrollTo(node);
    selectListRows(window, place.rows);
}

} // namespace tarnvik::ui
