#include "Application.h"

#include "ErrorBox.h"

namespace tarnvik::ui {

bool Application::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        showErrorBox(activeWindow(), errorText(error));
    }
    return false;
}

} // namespace tarnvik::ui
