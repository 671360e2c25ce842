#pragma once

#include <QString>

namespace tarnvik::ui {

// Where a window writes the files dragged out of it: a folder in the
// temporary folder whose name holds the window's process id, so that a
// later window can tell whose it is.
QString dragFolderTemplate();

// Removes the drag folders of this user that windows left behind when they
// were killed: those whose process is gone. A folder whose process id is in
// use again, and any other user's, stay.
void removeLeftoverDragFolders();

} // namespace tarnvik::ui
