#include "Application.h"

#include "ApplicationIcon.h"
#include "ErrorBox.h"

namespace tarnvik::ui {

void nameApplication() {
    QCoreApplication::setApplicationName(QStringLiteral("tarnvik"));
    QCoreApplication::setApplicationVersion(QStringLiteral(TARNVIK_VERSION));
}

// Wayland desktops show no icon a window sets; they take it from the desktop
// entry the program is installed with, found by this name.
Application::Application(int& argc, char** argv) : QApplication(argc, argv) {
    setWindowIcon(applicationIcon());
    setDesktopFileName(QStringLiteral("tarnvik"));
    nameApplication();
}

bool Application::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        showErrorBox(activeWindow(), errorText(error));
    }
    return false;
}

} // namespace tarnvik::ui
