#pragma once

#include "archive/EntryTree.h"

#include <QList>
#include <QString>

namespace tarnvik::ui::preview {

// An entry that may hold a palette: another file of the picture's folder.
struct PaletteEntry {
    QString name;
    TEntryLocation location;
    // Named as a palette (".pal"): offered before grey, and chosen first.
    bool paletteFile = false;
};

// The other files of the picture's folder that are long enough to hold a
// palette, the likeliest first: a ".pal" of the picture's own name, the
// folder's other ".pal" files, then the rest in the folder's order.
QList<PaletteEntry> paletteEntries(const EntryTree& tree, NodeId picture);

} // namespace tarnvik::ui::preview
