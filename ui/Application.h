#pragma once

#include <QApplication>

namespace tarnvik::ui {

// The program's name and version, as its help and version show them.
void nameApplication();

// The application object. An error that escapes an event handler ends that
// handler only: it is shown in a critical message box, and the program goes on.
// Every window and dialog of the program shows its icon.
class Application : public QApplication {
    Q_OBJECT

public:
    Application(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;
};

} // namespace tarnvik::ui
