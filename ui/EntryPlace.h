#pragma once

#include "archive/EntryTree.h"

#include <optional>
#include <string>
#include <vector>

namespace tarnvik::ui {

class TFormMain;

// Where the user is in the archive, told by the names of the entries rather
// than by their nodes, so that the same place can be found in the archive
// read anew, whatever changed in it.
struct EntryPlace {
    // The names from below the root down to the node selected in the tree;
    // none for the root; not there when nothing is selected.
    std::optional<std::vector<std::string>> treeNode;
    // The names of the rows selected in the list, sorted, and of its
    // current row.
    std::vector<std::string> rows;
    std::optional<std::string> current;
};

EntryPlace entryPlaceIn(const TFormMain& window);
// Selects the node in the tree and the rows in the list that have those
// names, as far as the archive still holds them.
void goToEntryPlace(TFormMain& window, const EntryPlace& place);

} // namespace tarnvik::ui
