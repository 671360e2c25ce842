#pragma once

#include <QStringList>

class QCoreApplication;

namespace tarnvik::ui {

// Where a catalogue of texts is looked for, in this order: the window's own
// built into it, a `translations` folder beside the program (where the
// Windows ZIP puts them), and Qt's own folder.
QStringList translationFolders();

// Loads the window's texts and Qt's own (the buttons of message boxes, the
// file dialog) in the user's language, where a catalogue for it is found.
void installTranslations(QCoreApplication& application);

} // namespace tarnvik::ui
