#pragma once

#include <QUrl>
#include <functional>

class QObject;

namespace tarnvik::ui {

// Asks the desktop to open `address` with its default program and calls
// `failed` once the desktop reports that it could not. On X11 and Wayland
// desktops that report is xdg-open's exit status, which Qt's own call does
// not wait for: it starts xdg-open and counts that as success.
void openAddress(const QUrl& address, QObject* context, std::function<void()> failed);

} // namespace tarnvik::ui
