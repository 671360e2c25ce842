/*
 * Replaces many entries of the open archive at once with the differing files of a chosen folder.
 * run() answers the menu item and turns what replace() throws into a message. One FolderComparison
 * is carried through replace(): filled in the background, shown as a preview, cut down to the
 * ticked entries, written, then used for the marks and the report. Until the archive is closed for
 * publishing, a return or a throw leaves the window showing what it had open.
 */
#include "ReplaceFromFolder.h"

#include "BackgroundWork.h"
#include "DialogProvider.h"
#include "EntryText.h"
#include "ErrorBox.h"
#include "FolderReplacementDialog.h"
#include "KeptView.h"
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
#include <algorithm>
#include <filesystem>
#include <optional>

namespace tarnvik::ui {

namespace {

// Counts the nodes that have a location in the archive, each comparison adding 0 or 1. The result
// is the total against which the progress of the folder comparison is shown.
quint64 fileCount(const EntryTree& tree) {
    quint64 files = 0;
    for (NodeId id = 0; id < tree.size(); ++id)
        files += tree.location(id) != nullptr;
    return files;
}

// The replaced lines keep the order of comparison.differing, because the ticks that come back from
// the dialog are matched to it by index. Files without an entry must start with `folder` and one
// separator, which are cut off: with the folder "/tmp/out" of 8 characters, "/tmp/out/a/b.txt" is
// cut at 9 and shows as "a/b.txt".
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

// Only the entries the user left ticked are written.
void keepTicked(FolderComparison& comparison, const std::vector<bool>& ticked) {
    // `ticked` needs a flag for each differing entry, in the same order: true, false, true keeps
    // the first and the third.
    std::vector<FolderComparison::Differing> kept;
    for (std::size_t i = 0; i < comparison.differing.size(); ++i)
        if (ticked[i])
            kept.push_back(std::move(comparison.differing[i]));
    comparison.differing = std::move(kept);
}

// Lines of names in the report, so that the box still fits on the screen
// after thousands were replaced.
constexpr qsizetype MaxNamedEntries = 20;

// `tree` is the one the comparison was made with, since the node ids in `comparison` are looked up
// in it.
QString reportText(const EntryTree& tree, const FolderComparison& comparison,
                   const QString& written, const std::optional<QString>& backup) {
    const auto count = static_cast<qsizetype>(comparison.differing.size());
    const QString archive = shownText(QDir::toNativeSeparators(written));
    QStringList lines;
    lines << (count == 1 ? QCoreApplication::translate("tarnvik::ui::ReplaceFromFolder",
                                                       "1 entry replaced in %1:")
                               .arg(archive)
                         : QCoreApplication::translate("tarnvik::ui::ReplaceFromFolder",
                                                       "%1 entries replaced in %2:")
                               .arg(QString::number(count), archive));
    // With 23 entries replaced, 20 are named and the next line says 3 more; with exactly 20 that
    // line is left out.
    for (qsizetype i = 0; i < std::min(count, MaxNamedEntries); ++i)
        lines << shownText(
            entryPath(tree, comparison.differing[static_cast<std::size_t>(i)].entry));
    if (count > MaxNamedEntries)
        lines << QCoreApplication::translate("tarnvik::ui::ReplaceFromFolder", "... and %1 more")
                     .arg(count - MaxNamedEntries);
    // A copy leaves the old archive where it was, so the caller passes no backup then. The empty
    // string makes a blank line before the sentence.
    if (backup)
        lines << QString()
              << QCoreApplication::translate("tarnvik::ui::ReplaceFromFolder",
                                             "The old archive is kept as %1.")
                     .arg(shownText(QDir::toNativeSeparators(*backup)));
    return lines.join(QLatin1Char('\n'));
}

std::vector<NodeId> entriesOf(const FolderComparison& comparison) {
    std::vector<NodeId> entries;
    for (const FolderComparison::Differing& file : comparison.differing)
        entries.push_back(file.entry);
    return entries;
}

} // namespace

// The window is the parent and so deletes this object; the action belongs to the menu.
ReplaceFromFolder::ReplaceFromFolder(TFormMain& window, DialogProvider& dialogs, QMenu& fileMenu)
    : QObject(&window), window_(window), dialogs_(dialogs),
      action_(fileMenu.addAction(tr("Replace from &Folder..."))) {
    action_->setObjectName(QStringLiteral("miReplaceFromFolder1"));
    action_->setEnabled(false);
    connect(action_, &QAction::triggered, this, &ReplaceFromFolder::run);
}

void ReplaceFromFolder::run() {
    // Nothing may be thrown out of a slot into Qt's event loop, so exceptions end here. The two
    // for Cancel are caught ahead of std::exception, and a cancelled run ends without a message.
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
    // Taken as copies, not references into the window's archive: the tree and the kind are still
    // needed after closeArchive(), for opening the archive again and for the report.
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
    // The work fills `comparison` by reference and the lines below read it at once, so this relies
    // on runInBackground() coming back only when the work has ended.
    runInBackground(
        &window_, tr("Comparing the folder with the archive..."), [&](WorkProgress& progress) {
            // The total that the comparison reports is passed over for the count of files made
            // above. What advance() returns goes back to the comparison.
            comparison =
                compareWithFolder(*file, tree, folderPath, [&](std::uint64_t done, std::uint64_t) {
                    return progress.advance(done, files);
                });
        });

    const QString archivePath = fromLibraryPath(file->path());
    // Chosen once, before the question, so that the name the user agrees to is the one handed to
    // the write.
    const QString backup = backupPathFor(archivePath);
    FolderReplacementDialog confirm(previewOf(tree, comparison, folderPath), backup, &window_);
    if (confirm.exec() != QDialog::Accepted)
        return;
    keepTicked(comparison, confirm.ticked());
    ReplacementOutput output;
    QString written = archivePath;
    if (confirm.inPlace()) {
        // The path written to may differ from the one the window has open, as when that is a link.
        // `written` keeps the window's path, and the archive is opened again under the name the
        // user knows.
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
        // Compares the files themselves, so the archive is recognised under another spelling or
        // through a link. With an error code given it does not throw, and a copy that does not
        // exist yet counts as another file.
        if (std::filesystem::equivalent(localPath(*copy), localPath(archivePath), error))
            throw ReplacementError(tr("%1 is the archive itself; choose In place to replace it")
                                       .arg(QDir::toNativeSeparators(*copy))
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
    KeptView kept(window_);
    // Both holders have to let go, the window and the pointer kept here, as the file stays open
    // while either has it. `file` is null from here on. Writing a copy renames nothing over the
    // archive, so the window may keep it open.
    if (output.inPlace) {
        window_.closeArchive();
        file.reset();
    }
    // On failure the window gets the old archive back, with no entries marked, before run() shows
    // the message.
    try {
        replaced->publish();
    } catch (...) {
        kept.open(archivePath, kind, {});
        throw;
    }
    // The new archive is opened before the report is shown, so the window behind the box already
    // has the replaced entries marked.
    kept.open(written, kind, entriesOf(comparison));
    dialogs_.showInformation(&window_,
                             reportText(tree, comparison, written,
                                        output.inPlace ? std::optional(backup) : std::nullopt));
}

} // namespace tarnvik::ui
