#pragma once

#include "archive/EntryTree.h"

#include <vector>

namespace tarnvik::ui {

class TFormMain;

// The rows selected in the list and its current row, by node.
struct ListRows {
    std::vector<NodeId> selected;
    NodeId current = NoNode;
};

// Where the user is in the archive, by node: the node chosen in the tree,
// the tree's folders that are open, and the list's rows. An archive written
// with entries replaced has the nodes of the one read, so the place is found
// again in the archive written, whatever the names.
struct NodePlace {
    NodeId treeNode = NoNode;
    // Parents before their children.
    std::vector<NodeId> expanded;
    ListRows rows;
};

ListRows listRowsIn(const TFormMain& window);
// Selects the rows of those nodes that the list shows.
void selectListRows(TFormMain& window, const ListRows& rows);

NodePlace nodePlaceIn(const TFormMain& window);
// The same place in the archive the window shows now, as far as it has the
// nodes.
void goToNodePlace(TFormMain& window, const NodePlace& place);

} // namespace tarnvik::ui
