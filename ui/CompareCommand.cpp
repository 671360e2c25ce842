#include "CompareCommand.h"

#include "BackgroundWork.h"
#include "ComparedEntries.h"
#include "DialogProvider.h"
#include "EntryListModel.h"
#include "EntryText.h"
#include "EntryTreeModel.h"
#include "ErrorBox.h"
#include "LibraryPath.h"
#include "NodePlace.h"
#include "PropertiesDialog.h"
#include "StatusPanels.h"
#include "UnitMain.h"
#include "archive/Archive.h"
#include "archive/ArchiveComparison.h"
#include "archive/ArchiveError.h"
#include "archive/ArchiveKind.h"
#include "archive/EntryHash.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QMenu>
#include <stdexcept>
#include <utility>

namespace tarnvik::ui {

namespace {

// What the worker compares: copies of the open archive's tree and a hold on
// its file, so that nothing the window does meanwhile takes them from under
// it, and the other archive's name.
struct CompareInput {
    std::shared_ptr<const ArchiveFile> file;
    EntryTree tree;
    std::string otherPath;
    ArchiveKind otherKind;
    QString otherName;
};

// Hashing each archive is half of the work.
constexpr std::uint64_t HalfSteps = 1000;

HashingProgress halfOf(WorkProgress& progress, std::uint64_t half) {
    return [&progress, half](std::uint64_t done, std::uint64_t total) {
        return progress.advance(half * HalfSteps + (total ? done * HalfSteps / total : 0),
                                2 * HalfSteps);
    };
}

// Files that cannot be read have no hash to compare: no comparison rather
// than one that misses them.
void refuseUnhashed(const ComparedArchive& side, const QString& archiveName) {
    if (side.failures().empty())
        return;
    const HashFailure& first = side.failures().front();
    throw std::runtime_error(
        QCoreApplication::translate("CompareCommand",
                                    "%1 file(s) of %2 cannot be read, %3 the first: %4")
            .arg(QString::number(side.failures().size()), archiveName,
                 entryPath(side.tree(), first.id), QString::fromStdString(first.reason))
            .toStdString());
}

ComparedEntries compareBeside(const CompareInput& input, WorkProgress& progress) {
    Archive other;
    const LoadResult loaded = other.Load(input.otherPath, input.otherKind);
    if (!loaded.complete)
        throw std::runtime_error(
            QCoreApplication::translate("CompareCommand",
                                        "The directory of %1 ends early: only %2 of %3 records "
                                        "could be read")
                .arg(input.otherName, QString::number(loaded.recordsRead),
                     QString::number(loaded.recordsExpected))
                .toStdString());
    const ComparedArchive here(*input.file, input.tree, halfOf(progress, 0));
    refuseUnhashed(here, QCoreApplication::translate("CompareCommand", "this archive"));
    const ComparedArchive there(*other.file(), other.tree(), halfOf(progress, 1));
    refuseUnhashed(there, input.otherName);
    return ComparedEntries(here, there, input.otherName);
}

// The sides are named by their place, not by their files' names: a backup
// beside the archive often has the archive's name.
QString countsText(const ComparedEntries& compared) {
    const ComparedEntries::Counts counts = compared.counts();
    if (counts.total() == 0)
        return QCoreApplication::translate("CompareCommand", "No changes from %1")
            .arg(shownText(compared.otherName()));
    return QCoreApplication::translate(
               "CompareCommand",
               "Changed: %1, only in this archive: %2, only in the other: %3, moved: %4")
        .arg(QString::number(counts.changed), QString::number(counts.onlyHere),
             QString::number(counts.onlyInOther), QString::number(counts.moved));
}

QString otherPathText(const QString& path) {
    return QCoreApplication::translate("CompareCommand", "Compared with %1")
        .arg(shownPath(QFileInfo(path).absoluteFilePath()));
}

// The library names the kind the file is not; the user is told why that
// kind was asked of it.
QString failureText(const std::exception& failure) {
    QString text = errorText(failure);
    if (const auto* error = dynamic_cast<const ArchiveError*>(&failure);
        error && error->kind() == ArchiveError::Kind::NotAnArchive)
        text += QLatin1Char('\n') +
                QCoreApplication::translate(
                    "CompareCommand",
                    "The other file is read as an archive of the same kind as the one open.");
    return text;
}

} // namespace

CompareCommand::CompareCommand(TFormMain& window, DialogProvider& dialogs,
                               ComparedEntries& compared, StatusPanels& status, QMenu& fileMenu,
                               QAction* fileEnd, QMenu& viewMenu)
    : QObject(&window), window_(window), dialogs_(dialogs), compared_(compared), status_(status),
      compare_(new QAction(tr("Compare &With..."), &fileMenu)),
      onlyChanges_(new QAction(tr("Only &Changes"), &viewMenu)) {
    compare_->setObjectName(QStringLiteral("miCompareWith1"));
    fileMenu.insertAction(fileEnd, compare_);
    connect(compare_, &QAction::triggered, this, &CompareCommand::chooseOther);
    connect(&fileMenu, &QMenu::aboutToShow, this,
            [this] { compare_->setEnabled(window_.archive().isOpen()); });

    viewMenu.addSeparator()->setObjectName(QStringLiteral("miN6"));
    onlyChanges_->setObjectName(QStringLiteral("miOnlyChanges1"));
    onlyChanges_->setCheckable(true);
    onlyChanges_->setEnabled(false);
    viewMenu.addAction(onlyChanges_);
    connect(onlyChanges_, &QAction::toggled, this, &CompareCommand::showOnlyChanges);
}

CompareCommand::~CompareCommand() = default;

void CompareCommand::chooseOther() {
    if (!window_.archive().isOpen())
        return;
    if (const std::optional<QString> other =
            dialogs_.chooseOtherArchive(&window_, window_.archivePath()))
        compareWith(*other);
}

std::optional<CompareCommand::Shown> CompareCommand::shown() const {
    if (!running() && !compared_.active())
        return std::nullopt;
    return Shown{.otherPath = otherPath_, .onlyChanges = onlyChanges_->isChecked()};
}

void CompareCommand::compareAgain(const Shown& shown) {
    compareWith(shown.otherPath);
    onlyChangesOnceShown_ = shown.onlyChanges && running();
}

// One comparison at a time: a new one replaces the one under way or shown.
// The other file is read as the open archive's kind, whatever its name: a
// backup or a copy of an archive is named as the user or a program chose.
void CompareCommand::compareWith(const QString& path) {
    const Archive& archive = window_.archive();
    if (!archive.isOpen() || !window_.mayReadArchive())
        return;
    end();
    // What the directory did not give is not in the tree: compared, it would
    // all read as only in the other archive.
    if (!archive.loaded().complete) {
        dialogs_.showError(
            &window_,
            tr("Cannot compare %1.\nIts directory ends early: only %2 of %3 records could be "
               "read.")
                .arg(shownPath(window_.archivePath()),
                     QString::number(archive.loaded().recordsRead),
                     QString::number(archive.loaded().recordsExpected)));
        return;
    }
    CompareInput input{.file = archive.sharedFile(),
                       .tree = archive.tree(),
                       .otherPath = libraryPath(path),
                       .otherKind = window_.archiveKind(),
                       .otherName = QFileInfo(path).fileName()};
    // Named before the work takes the input: the order in which a call's
    // arguments are made is the compiler's.
    const QString label = tr("Comparing with %1...").arg(shownText(input.otherName));
    otherPath_ = path;
    const auto result = std::make_shared<ComparedEntries>();
    job_ = std::make_unique<BackgroundJob>(
        &window_, label,
        [input = std::move(input), result](WorkProgress& progress) {
            *result = compareBeside(input, progress);
        },
        [this, result, path](std::exception_ptr error) { finished(result, error, path); });
}

// The job lets go of itself once the signal that called here is over.
void CompareCommand::finished(const std::shared_ptr<ComparedEntries>& result,
                              const std::exception_ptr& error, const QString& otherPath) {
    job_.release()->deleteLater();
    if (!error) {
        show(std::move(*result));
        return;
    }
    try {
        std::rethrow_exception(error);
    } catch (const HashCancelled&) {
    } catch (const std::exception& failure) {
        dialogs_.showError(
            &window_,
            tr("Cannot compare with %1.\n%2").arg(shownPath(otherPath), failureText(failure)));
    }
}

void CompareCommand::show(ComparedEntries&& result) {
    setShown(std::move(result));
    status_.showComparison(countsText(compared_), otherPathText(otherPath_));
    onlyChanges_->setEnabled(true);
    if (std::exchange(onlyChangesOnceShown_, false))
        onlyChanges_->setChecked(true);
}

void CompareCommand::end() {
    job_.reset();
    onlyChangesOnceShown_ = false;
    if (!compared_.active())
        return;
    onlyChanges_->setChecked(false);
    onlyChanges_->setEnabled(false);
    status_.showComparison({}, {});
    setShown(ComparedEntries());
}

void CompareCommand::setShown(ComparedEntries&& shown) {
    const ListRows rows = listRowsIn(window_);
    window_.listModel()->beginComparedChange();
    compared_ = std::move(shown);
    window_.listModel()->endComparedChange(onlyChanges_->isChecked());
    window_.treeModel()->comparedChanged();
    selectListRows(window_, rows);
    emit listChanged();
}

// The list is made anew; the rows selected stay so where they still show.
void CompareCommand::showOnlyChanges(bool only) {
    const ListRows rows = listRowsIn(window_);
    window_.listModel()->beginComparedChange();
    window_.listModel()->endComparedChange(only);
    selectListRows(window_, rows);
    emit listChanged();
}

void CompareCommand::describe(PropertiesDialog& dialog, NodeId node) const {
    const Sha256* here = compared_.hashHere(node);
    const Sha256* other = compared_.hashInOther(node);
    if (here && other && compared_.change(node) == EntryChange::Changed)
        dialog.showComparedHashes(QString::fromStdString(toHex(*here)),
                                  QString::fromStdString(toHex(*other)), compared_.otherName());
}

} // namespace tarnvik::ui
