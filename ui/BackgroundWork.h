#pragma once

#include <QFutureWatcher>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QtGlobal>
#include <atomic>
#include <exception>
#include <functional>
#include <memory>

class QProgressDialog;
class QWidget;

namespace tarnvik::ui {

// How far work on a worker thread has come, and whether the user asked it
// to stop; shared by the worker and the window.
class WorkProgress {
public:
    // Returns false once the user asked to stop.
    bool advance(quint64 done, quint64 total) {
        done_ = done;
        total_ = total;
        return !stopped_;
    }
    void stop() { stopped_ = true; }
    bool stopped() const { return stopped_; }
    quint64 done() const { return done_; }
    quint64 total() const { return total_; }

private:
    std::atomic<quint64> done_{0};
    std::atomic<quint64> total_{0};
    std::atomic<bool> stopped_{false};
};

// Runs `work` on a worker thread while a window-modal progress dialog over
// `parent`, showing `label`, follows it and offers Cancel, which asks the
// work to stop; the window keeps painting and answering meanwhile. Returns
// once the work has ended, rethrowing what it threw. Should the event loop
// be told to quit first (the program ending), the work is asked to stop
// and waited for.
void runInBackground(QWidget* parent, const QString& label,
                     const std::function<void(WorkProgress&)>& work);

// Work on a worker thread that the window goes on beside: a progress dialog
// that holds nothing up follows it and offers Cancel, which asks the work to
// stop. Once the work has ended, `finished` is called on the window's thread
// with what it threw (null when nothing), unless the job was let go first.
// Letting go of the job asks the work to stop and waits for it, so the work
// may use what its owner holds.
class BackgroundJob : public QObject {
public:
    BackgroundJob(QWidget* parent, const QString& label, std::function<void(WorkProgress&)> work,
                  std::function<void(std::exception_ptr)> finished);
    ~BackgroundJob() override;

    QProgressDialog* dialog() const;

private:
    struct Shared;
    std::shared_ptr<Shared> shared_;
    QPointer<QProgressDialog> dialog_;
    QFutureWatcher<void> watcher_;
};

} // namespace tarnvik::ui
