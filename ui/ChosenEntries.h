#pragma once

#include "archive/EntryTree.h"

#include <vector>

class QItemSelectionModel;

namespace tarnvik::ui {

class EntryListModel;

// What the user chose last: a file in the tree, or the rows selected in the
// list. Save As writes it, Replace... replaces it.
class ChosenEntries {
public:
    // The list and its selection must outlive this.
    ChosenEntries(const EntryListModel& list, const QItemSelectionModel& selection)
        : list_(list), selection_(selection) {}

    // A file chosen in the tree, or NoNode for a folder or for rows chosen
    // in the list since.
    void chooseInTree(NodeId file) { treeFile_ = file; }
    // The file chosen in the tree, or the selected rows in list order.
    std::vector<NodeId> files() const;
    bool any() const;
    bool one() const;
    // The selected rows, or the row a menu was opened on when it is not
    // among them.
    std::vector<NodeId> rowsFor(NodeId clicked) const;

private:
    std::vector<NodeId> selectedRows() const;

    const EntryListModel& list_;
    const QItemSelectionModel& selection_;
    NodeId treeFile_ = NoNode;
};

} // namespace tarnvik::ui
