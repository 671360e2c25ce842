#include "ReplaceFromFolder.h"

#include "BackgroundWork.h"
#include "DialogProvider.h"
#include "EntryText.h"
#include "ErrorBox.h"
#include "FolderReplacementDialog.h"
#include "LibraryPath.h"
#include "ReplaceWrite.h"
#include "UnitMain.h"
#include "archive/ArchiveFile.h"
#include "archive/FolderComparison.h"
#include "archive/InPlaceTarget.h"
#include "archive/Replacement.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <filesystem>
#include <optional>

namespace tarnvik::ui {

namespace {

quint64 fileCount(const EntryTree& tree) {
    quint64 files = 0;
    for (NodeId id = 0; id < tree.size(); ++id)
        files += tree.location(id) != nullptr;
    return files;
}

FolderReplacementPreview previewOf(const EntryTree& tree, const FolderComparison& comparison,
                                   const std::string& folder) {
    FolderReplacementPreview lists;
    for (const FolderComparison::Differing& file : comparison.differing)
        lists.replaced.push_back(
            QCoreApplication::translate("tarnvik::ui::ReplaceFromFolder", "%1  (size %2 -> %3)")
                .arg(entryPath(tree, file.entry), QString::number(tree.location(file.entry)->Size),
                     QString::number(file.size)));
    for (const NodeId entry : comparison.same)
        lists.same.push_back(entryPath(tree, entry));
    // Below the folder chosen, as the user knows it.
    for (const std::string& file : comparison.withoutEntry)
        lists.withoutEntry.push_back(QDir::toNativeSeparators(
            fromLibraryPath(std::string_view(file).substr(folder.size() + 1))));
    lists.withoutFile = comparison.withoutFile;
    return lists;
}

} // namespace

ReplaceFromFolder::ReplaceFromFolder(TFormMain& window, DialogProvider& dialogs, QMenu& fileMenu)
    : QObject(&window), window_(window), dialogs_(dialogs),
      action_(fileMenu.addAction(tr("Replace from &Folder..."))) {
    action_->setObjectName(QStringLiteral("miReplaceFromFolder1"));
    action_->setEnabled(false);
    connect(action_, &QAction::triggered, this, &ReplaceFromFolder::run);
}

void ReplaceFromFolder::run() {
    try {
        replace();
    } catch (const ComparisonCancelled&) {
    } catch (const ReplacementCancelled&) {
    } catch (const std::exception& error) {
        dialogs_.showError(&window_, errorText(error));
    }
}

// The work beside the window holds its own archive file and tree, so that
// nothing the window does meanwhile takes them from under it.
void ReplaceFromFolder::replace() {
    const Archive& archive = window_.archive();
    if (!archive.isOpen())
        return;
    const QString folder = QFileDialog::getExistingDirectory(&window_, tr("Replace from folder"),
                                                             QString(), QFileDialog::ShowDirsOnly);
    if (folder.isEmpty())
        return;
    std::shared_ptr<const ArchiveFile> file = archive.sharedFile();
    const EntryTree tree = archive.tree();
    const ArchiveKind kind = archive.kind();
    const LoadResult loaded = archive.loaded();
    if (!loaded.complete)
        throw ReplacementError(tr("The directory of the archive ends early: only %1 of %2 records "
                                  "could be read, and nothing is replaced in it")
                                   .arg(loaded.recordsRead)
                                   .arg(loaded.recordsExpected)
                                   .toStdString());
    const std::string folderPath = libraryPath(folder);

    FolderComparison comparison;
    const quint64 files = fileCount(tree);
    runInBackground(
        &window_, tr("Comparing the folder with the archive..."), [&](WorkProgress& progress) {
            comparison =
                compareWithFolder(*file, tree, folderPath, [&](std::uint64_t done, std::uint64_t) {
                    return progress.advance(done, files);
                });
        });

    const QString archivePath = fromLibraryPath(file->path());
    const QString backup = backupPathFor(archivePath);
    FolderReplacementDialog confirm(previewOf(tree, comparison, folderPath), backup, &window_);
    if (confirm.exec() != QDialog::Accepted)
        return;
    ReplacementOutput output;
    QString written = archivePath;
    if (confirm.inPlace()) {
        output.path = inPlaceTarget(file->path(), file->handle());
        refuseOtherNames(file->path(), file->handle(), "write the new one into a copy instead");
        output.inPlace = true;
        output.backup = libraryPath(backup);
    } else {
        const std::optional<QString> copy =
            dialogs_.saveFileName(&window_, QFileInfo(archivePath).fileName());
        if (!copy)
            return;
        std::error_code error;
        if (std::filesystem::equivalent(localPath(*copy), localPath(archivePath), error))
            throw ReplacementError(tr("%1 is the archive itself; choose In place to replace it")
                                       .arg(*copy)
                                       .toStdString());
        output.path = libraryPath(*copy);
        written = *copy;
    }

    std::optional<ReplacedArchive> replaced;
    runInBackground(&window_, tr("Writing the archive..."), [&](WorkProgress& progress) {
        const ArchiveLayout layout = archiveLayout(*file, kind, loaded.recordsRead);
        replaced.emplace(writeReplacedArchive(*file, tree, layout, comparison, output,
                                              [&](std::uint64_t done, std::uint64_t total) {
                                                  return progress.advance(done, total);
                                              }));
    });
    // The window and this work let go of the archive: Windows renames over no
    // file held open. Should the new one not take its name, the old one is
    // shown again.
    if (output.inPlace) {
        window_.closeArchive();
        file.reset();
    }
    try {
        replaced->publish();
    } catch (...) {
        window_.openArchiveFile(archivePath, kind);
        throw;
    }
    window_.openArchiveFile(written, kind);
}

} // namespace tarnvik::ui
