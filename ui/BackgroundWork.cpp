#include "BackgroundWork.h"

#include <QEventLoop>
#include <QFutureWatcher>
#include <QProgressDialog>
#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>
#include <exception>
#include <memory>

namespace tarnvik::ui {

namespace {

constexpr int Steps = 1000;
constexpr int UpdateMs = 50;

// What the worker and the window share; the worker holds it too, so that
// it outlives a window that stops waiting.
struct Shared {
    WorkProgress progress;
    std::exception_ptr failure;
};

} // namespace

void runInBackground(QWidget* parent, const QString& label,
                     const std::function<void(WorkProgress&)>& work) {
    const auto shared = std::make_shared<Shared>();
    QProgressDialog dialog(label, QStringLiteral("Cancel"), 0, Steps, parent);
    dialog.setWindowModality(Qt::WindowModal);
    dialog.setMinimumDuration(500);
    dialog.setAutoReset(false);
    dialog.setAutoClose(false);
    dialog.setValue(0);

    QFutureWatcher<void> watcher;
    QEventLoop loop;
    QObject::connect(&watcher, &QFutureWatcher<void>::finished, &loop, &QEventLoop::quit);
    QObject::connect(&dialog, &QProgressDialog::canceled, &dialog,
                     [shared] { shared->progress.stop(); });
    QTimer update;
    QObject::connect(&update, &QTimer::timeout, &dialog, [&dialog, shared] {
        const quint64 total = shared->progress.total();
        if (total > 0)
            dialog.setValue(static_cast<int>(shared->progress.done() * Steps / total));
    });
    update.start(UpdateMs);
    watcher.setFuture(QtConcurrent::run([shared, work] {
        try {
            work(shared->progress);
        } catch (...) {
            shared->failure = std::current_exception();
        }
    }));
    if (!watcher.isFinished())
        loop.exec();
    if (!watcher.isFinished()) {
        shared->progress.stop();
        watcher.waitForFinished();
    }
    if (shared->failure)
        std::rethrow_exception(shared->failure);
}

} // namespace tarnvik::ui
