#pragma once

#include "DialogScript.h"

#include <QString>

namespace tarnvik::ui::test {

// Types the path into Qt's own file dialog and presses Enter, as the user
// does; `title` gets the dialog's title as the desktop shows it.
DialogScript::Step chooseFile(const QString& path, QString* title = nullptr);
// Reads the text of the message box shown and closes it with Enter.
DialogScript::Step readBox(QString& text);

} // namespace tarnvik::ui::test
