/*
 * Runs a function on a thread pool and follows it with a progress dialog, either holding the
 * caller in a nested event loop or letting the window go on beside it. Worker and window meet in a
 * reference-counted state: the worker reports progress and leaves any exception there, a timer
 * polls the progress, and Cancel sets a stop flag. Stopping is cooperative: work that ignores the
 * flag runs to its end, and both ways wait for it.
 */
#include "BackgroundWork.h"

#include "PlainText.h"
#include "ProgressDialogLook.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFutureWatcher>
#include <QProgressDialog>
#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>
#include <exception>
#include <memory>

namespace tarnvik::ui {

struct BackgroundJob::Shared {
    WorkProgress progress;
    // Not atomic: the worker writes it before its future finishes, and the window reads it only
    // after that.
    std::exception_ptr failure;
};

namespace {

// The dialog counts in int, so 64-bit progress is scaled to this range: 3 done of 8 shows as 375.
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
    QProgressDialog dialog(QString(), QCoreApplication::translate("BackgroundWork", "Cancel"), 0,
                           Steps, parent);
    dialog.setLabel(newPlainLabel(label));
    setProgressDialogLook(dialog, label);
    dialog.setWindowModality(Qt::WindowModal);
    dialog.setMinimumDuration(500);
    // Otherwise the dialog would reset and hide on reaching its maximum, though the work may still
    // be running.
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
        // The total is zero until the work first reports, and dividing by it must wait until then.
        if (total > 0)
            dialog.setValue(static_cast<int>(shared->progress.done() * Steps / total));
    });
    update.start(UpdateMs);
    watcher.setFuture(QtConcurrent::run([shared, work] {
        try {
            work(shared->progress);
        } catch (...) {
            // Kept as it was thrown, so that the caller's rethrow has the original type.
            shared->failure = std::current_exception();
        }
    }));
    if (!watcher.isFinished())
        loop.exec();
    if (!watcher.isFinished()) {
        shared->progress.stop();
        // The work may refer to the caller's data, and `failure` may be read only once the worker
        // has ended.
        watcher.waitForFinished();
    }
    if (shared->failure)
        std::rethrow_exception(shared->failure);
}

BackgroundJob::BackgroundJob(QWidget* parent, const QString& label,
                             std::function<void(WorkProgress&)> work,
                             std::function<void(std::exception_ptr)> finished)
    : shared_(std::make_shared<Shared>()),
      dialog_(new QProgressDialog(QString(), QObject::tr("Cancel"), 0, Steps, parent)) {
    dialog_->setLabel(newPlainLabel(label));
    setProgressDialogLook(*dialog_, label);
    dialog_->setObjectName(QStringLiteral("BackgroundProgress"));
    dialog_->setWindowModality(Qt::NonModal);
    dialog_->setMinimumDuration(500);
    dialog_->setAutoReset(false);
    dialog_->setAutoClose(false);
    dialog_->setValue(0);
    connect(dialog_, &QProgressDialog::canceled, this,
            [shared = shared_] { shared->progress.stop(); });
    auto* update = new QTimer(this);
    connect(update, &QTimer::timeout, this, [this] {
        const quint64 total = shared_->progress.total();
        // The parent may have destroyed the dialog along with itself; the QPointer is then null.
        if (dialog_ && total > 0)
            dialog_->setValue(static_cast<int>(shared_->progress.done() * Steps / total));
    });
    update->start(UpdateMs);
    // The dialog goes before `finished` can show anything: hidden, it would
    // show itself again once its minimum duration is over.
    connect(&watcher_, &QFutureWatcher<void>::finished, this, [this, finished] {
        delete dialog_;
        finished(shared_->failure);
    });
    // Started last, with the watcher already connected, so that the end of very short work is not
    // missed.
    watcher_.setFuture(QtConcurrent::run([shared = shared_, work = std::move(work)] {
        try {
            work(shared->progress);
        } catch (...) {
            shared->failure = std::current_exception();
        }
    }));
}

// Null once the work's end has been handled or the parent has destroyed the dialog.
QProgressDialog* BackgroundJob::dialog() const {
    return dialog_;
}

BackgroundJob::~BackgroundJob() {
    // Disconnected before the wait, so that `finished` is not called for a job being destroyed.
    // The stop request comes next, or the wait would last for the whole of the work.
    watcher_.disconnect(this);
    shared_->progress.stop();
    watcher_.waitForFinished();
    delete dialog_;
}

} // namespace tarnvik::ui
