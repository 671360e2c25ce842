#include "ReplaceCommand.h"

#include "DialogProvider.h"
#include "EntryListModel.h"
#include "EntryText.h"
#include "ErrorBox.h"
#include "KeptView.h"
#include "ReplaceWrite.h"
#include "RowFileDrop.h"
#include "UnitMain.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFutureWatcher>
#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>

namespace tarnvik::ui {

namespace {

constexpr int TickMs = 50;

// Runs `work` on a thread of its own while the progress goes on in the
// window; what it threw is handed back.
template <class Work> std::exception_ptr runBeside(WriteProgress& progress, Work work) {
    QFuture<std::exception_ptr> done = QtConcurrent::run([&work]() -> std::exception_ptr {
        try {
            work();
            return nullptr;
        } catch (...) {
            return std::current_exception();
        }
    });
    QFutureWatcher<std::exception_ptr> watcher;
    QEventLoop loop;
    QObject::connect(&watcher, &QFutureWatcherBase::finished, &loop, &QEventLoop::quit);
    watcher.setFuture(done);
    QTimer ticks;
    QObject::connect(&ticks, &QTimer::timeout, [&progress] { progress.tick(); });
    ticks.start(TickMs);
    progress.tick();
    if (!done.isFinished())
        loop.exec();
    return done.result();
}

QString failureText(const ReplaceQuestion& question, const std::exception& error) {
    return QCoreApplication::translate("tarnvik::ui::ReplaceCommand",
                                       "Cannot replace %1 in %2.\n%3\nThe archive is as it was.")
        .arg(shownText(question.entryName),
             shownText(QDir::toNativeSeparators(question.archivePath)), errorText(error));
}

} // namespace

ReplaceCommand::ReplaceCommand(TFormMain& window, DialogProvider& dialogs)
    : QObject(&window), window_(window), dialogs_(dialogs) {}

void ReplaceCommand::acceptDropsOn(QAbstractItemView& view) {
    new RowFileDrop(
        view, *window_.listModel(),
        [this](NodeId entry, const QString& file) { replaceWith(entry, file); },
        [this](const QString& file) { window_.openArchiveFile(file); });
}

void ReplaceCommand::showFailure(const ReplaceQuestion& question, const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& failure) {
        dialogs_.showError(&window_, failureText(question, failure));
    }
}

void ReplaceCommand::replace(NodeId entry) {
    if (busy_)
        return;
    const std::optional<QString> file =
        dialogs_.chooseReplacement(&window_, displayName(window_.archive().tree().text(entry)));
    if (file)
        replaceWith(entry, *file);
}

// One replacement at a time: a second one based on the archive as it was
// would undo the first when it takes the archive's place.
void ReplaceCommand::replaceWith(NodeId entry, const QString& file) {
    if (busy_)
        return;
    busy_ = true;
    replaceOnce(entry, file);
    busy_ = false;
}

void ReplaceCommand::replaceOnce(NodeId entry, const QString& file) {
    const EntryTree& tree = window_.archive().tree();
    if (!window_.archive().isOpen() || entry >= tree.size() || tree.kind(entry) != ekFile)
        return;
    const ReplaceQuestion question{.entryName = displayName(tree.text(entry)),
                                   .archivePath = window_.archivePath(),
                                   .filePath = file,
                                   .backupPath = backupPathFor(window_.archivePath())};
    const std::optional<ReplaceTarget> target = dialogs_.confirmReplace(&window_, question);
    if (!target)
        return;
    const ReplaceRequest request{.archivePath = question.archivePath,
                                 .kind = window_.archiveKind(),
                                 .entry = entry,
                                 .entryPath = entryPath(tree, entry),
                                 .treeSize = tree.size(),
                                 .filePath = file,
                                 .inPlace = target->inPlace,
                                 .backupPath = question.backupPath,
                                 .copyPath = target->copyPath};
    std::unique_ptr<WriteProgress> progress =
        dialogs_.beginWriting(&window_, target->inPlace ? question.archivePath : target->copyPath);
    std::optional<PendingReplacement> pending;
    if (const std::exception_ptr error = runBeside(*progress, [&] { pending.emplace(request); })) {
        progress.reset();
        showFailure(question, error);
        return;
    }
    // Until the new archive takes its name, Cancel lets it go with nothing
    // left behind; after, the archive is written. A window closed meanwhile
    // (by a signal: the progress holds off File > Exit) cancels it too.
    if (progress->canceled() || !window_.isVisible())
        return;
    KeptView kept(window_);
    // The window lets go of the archive: Windows renames over no file held
    // open.
    window_.closeArchive();
    const std::exception_ptr error = runBeside(*progress, [&] { pending->publish(); });
    progress.reset();
    if (error)
        showFailure(question, error);
    const QString written = error ? question.archivePath : pending->writtenPath();
    pending.reset();
    kept.open(written, request.kind, error ? std::vector<NodeId>{} : std::vector<NodeId>{entry});
}

} // namespace tarnvik::ui
