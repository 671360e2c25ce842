#pragma once

#include "archive/EntryTree.h"

#include <QIcon>

namespace tarnvik::ui {

// The 16 x 16 picture of a node kind, archive, folder or file, with its
// 32 x 32 double for screens of twice the density.
const QIcon& entryPicture(TEntryKind kind);

} // namespace tarnvik::ui
