#pragma once

#include <QString>
#include <exception>

class QWidget;

namespace tarnvik::ui {

// The application's title, "Tarnvik 1.0": the window's caption and the title
// of its message boxes. It is not Qt's application display name, which Qt
// would append to every window caption.
QString applicationTitle();

// An error as the user reads it: its message followed by a full stop, and
// where the system gave a reason, the reason on a second line. Each is one
// line, whatever the names and paths in it hold.
QString errorText(const std::exception& error);

// The critical message box titled with the application's title; the text is
// plain text.
void showErrorBox(QWidget* parent, const QString& text);

} // namespace tarnvik::ui
