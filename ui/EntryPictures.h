#pragma once

#include "archive/EntryTree.h"

#include <QIcon>

namespace tarnvik::ui {

// The 16 x 16 picture of a node kind, archive, folder or file, with its
// 32 x 32 double for screens of twice the density.
const QIcon& entryPicture(TEntryKind kind);
// A file's picture with an emblem in its corner: a file replaced since the
// archive was opened.
const QIcon& replacedPicture();

} // namespace tarnvik::ui
