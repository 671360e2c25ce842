#pragma once

#include <QString>
#include <exception>

class QWidget;

namespace tarnvik::ui {

// An error as the user reads it: its message followed by a full stop.
QString errorText(const std::exception& error);

// The critical message box titled with the application's title.
void showErrorBox(QWidget* parent, const QString& text);

} // namespace tarnvik::ui
