#pragma once

#include <QString>

namespace tarnvik::ui {

// Whether `name` names one file inside a folder: not empty, not "." or "..",
// and holding no "/", "\" or NUL that would lead elsewhere or cut it short.
bool isSingleFileName(const QString& name);

// Whether anything, a dangling link included, already has this path.
bool fileExists(const QString& path);

} // namespace tarnvik::ui
