#include "ChosenEntries.h"

#include "EntryListModel.h"

#include <QItemSelectionModel>
#include <algorithm>

namespace tarnvik::ui {

// Read from the selection's ranges, once each: the selection model's own
// list of rows asks for every row whether every range holds it, which takes
// seconds for a million rows. Rows come in list order, and only file rows,
// which a range over folders holds too.
std::vector<NodeId> ChosenEntries::selectedRows() const {
    std::vector<bool> inRange(static_cast<std::size_t>(list_.rowCount()));
    for (const QItemSelectionRange& range : selection_.selection())
        std::fill(inRange.begin() + range.top(), inRange.begin() + range.bottom() + 1, true);
    std::vector<NodeId> nodes;
    for (int row = 0; row < list_.rowCount(); ++row)
        if (inRange[static_cast<std::size_t>(row)] &&
            (list_.flags(list_.index(row, 0)) & Qt::ItemIsSelectable))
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
