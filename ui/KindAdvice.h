#pragma once

#include <QString>

namespace tarnvik::ui {

// What the window says of a file whose name tells no archive kind, when it
// is named on the command line or dropped on the window: which names the
// window opens by themselves, and how to open any other file.
QString unknownKindText(const QString& path);

} // namespace tarnvik::ui
