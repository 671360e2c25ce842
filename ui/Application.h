#pragma once

#include <QApplication>

namespace tarnvik::ui {

// The application object. An error that escapes an event handler ends that
// handler only: it is shown in a critical message box, and the program goes on.
class Application : public QApplication {
    Q_OBJECT

public:
    using QApplication::QApplication;

    bool notify(QObject* receiver, QEvent* event) override;
};

} // namespace tarnvik::ui
