#include "CloseOnSignal.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#ifdef Q_OS_UNIX
#include <QSocketNotifier>
#include <cerrno>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>
#endif

namespace tarnvik::ui {

namespace {

#ifdef Q_OS_UNIX
// The handler may do next to nothing: it writes one byte into a pipe, which
// the event loop reads.
int signalPipe[2] = {-1, -1};

void onSignal(int) {
    const int saved = errno;
    const char byte = 1;
    [[maybe_unused]] const auto written = ::write(signalPipe[1], &byte, 1);
    errno = saved;
}
#endif

// A dialog open over the window runs a loop of its own: it is cancelled
// first, so that the work it belongs to ends before the window closes.
void closeWhenNoDialog(QPointer<QWidget> window) {
    if (!window)
        return;
    if (QWidget* modal = QApplication::activeModalWidget()) {
        if (auto* dialog = qobject_cast<QDialog*>(modal))
            dialog->reject();
        else
            modal->close();
        QTimer::singleShot(0, window, [window] { closeWhenNoDialog(window); });
        return;
    }
    window->close();
}

} // namespace

void closeOnSignals(QWidget& window) {
#ifdef Q_OS_UNIX
    if (::pipe2(signalPipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    auto* notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, &window);
    QObject::connect(notifier, &QSocketNotifier::activated, &window,
                     [window = QPointer<QWidget>(&window)] {
                         char bytes[16];
                         while (::read(signalPipe[0], bytes, sizeof bytes) > 0) {
                         }
                         closeWhenNoDialog(window);
                     });
    struct sigaction action {};
    action.sa_handler = onSignal;
    action.sa_flags = SA_RESTART | SA_RESETHAND;
    sigemptyset(&action.sa_mask);
    for (const int signal : {SIGINT, SIGTERM})
        ::sigaction(signal, &action, nullptr);
#else
    (void)window;
#endif
}

} // namespace tarnvik::ui
