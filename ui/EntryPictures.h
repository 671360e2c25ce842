#pragma once

#include "archive/EntryTree.h"

#include <QIcon>

namespace tarnvik::ui {

// The 16 x 16 picture of a node kind: archive, folder or file.
const QIcon& entryPicture(TEntryKind kind);

} // namespace tarnvik::ui
