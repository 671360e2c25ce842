#include "ChosenEntries.h"

#include "EntryListModel.h"

#include <QItemSelectionModel>
#include <algorithm>

namespace tarnvik::ui {

std::vector<NodeId> ChosenEntries::selectedRows() const {
    std::vector<int> rows;
    for (const QModelIndex& index : selection_.selectedRows())
        rows.push_back(index.row());
    std::sort(rows.begin(), rows.end());
    std::vector<NodeId> nodes;
    for (const int row : rows)
        nodes.push_back(list_.node(row));
    return nodes;
}

std::vector<NodeId> ChosenEntries::files() const {
    if (treeFile_ != NoNode)
        return {treeFile_};
    return selectedRows();
}

// Only file rows can be selected, so there is something to write exactly
// while a file is chosen in the tree or any row is selected.
bool ChosenEntries::any() const {
    return treeFile_ != NoNode || selection_.hasSelection();
}

bool ChosenEntries::one() const {
    const QItemSelection rows = selection_.selection();
    return treeFile_ != NoNode || (rows.size() == 1 && rows.front().height() == 1);
}

std::vector<NodeId> ChosenEntries::rowsFor(NodeId clicked) const {
    std::vector<NodeId> nodes = selectedRows();
    if (std::find(nodes.begin(), nodes.end(), clicked) == nodes.end())
        nodes = {clicked};
    return nodes;
}

} // namespace tarnvik::ui
