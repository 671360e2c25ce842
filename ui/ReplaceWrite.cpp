/*
 * Checks and writes the replacement of one entry, apart from the window and its open archive. The
 * constructor of PendingReplacement loads the archive again from the disk, compares it with what
 * the window knew, and writes the new archive whole under the rules for in place or for a copy.
 * publish() is a separate step, so the caller can still drop the object in between. Refusals are
 * thrown as ReplacementError with a text for the user.
 */
#include "ReplaceWrite.h"

#include "EntryText.h"
#include "LibraryPath.h"
#include "archive/ArchiveError.h"
#include "archive/ArchiveFile.h"
#include "archive/InPlaceTarget.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <filesystem>

namespace tarnvik::ui {

namespace {

[[noreturn]] void refuse(const QString& text) {
    throw ReplacementError(text.toStdString());
}

// The node id in the request comes from the window's tree and means the same entry here only if
// both trees agree. The size is compared and the id checked against it first, so that kind() and
// entryPath() are asked about a node that exists.
void checkSameArchive(const Archive& archive, const LoadResult& loaded,
                      const ReplaceRequest& request) {
    if (!loaded.complete)
        refuse(QCoreApplication::translate(
                   "ReplaceWrite",
                   "The directory of %1 ends early: only %2 of %3 records could be read")
                   .arg(QDir::toNativeSeparators(request.archivePath),
                        QString::number(loaded.recordsRead),
                        QString::number(loaded.recordsExpected)));
    const EntryTree& tree = archive.tree();
    if (tree.size() != request.treeSize || request.entry >= tree.size() ||
        tree.kind(request.entry) != ekFile || entryPath(tree, request.entry) != request.entryPath)
        refuse(QCoreApplication::translate(
                   "ReplaceWrite", "%1 has changed on the disk since it was opened; open it again")
                   .arg(QDir::toNativeSeparators(request.archivePath)));
}

// An archive marked read-only is one its owner means to keep as it is, even
// where its folder would let a new file take its name.
void checkInPlace(const QString& archivePath, const platform::Handle& read) {
    if (!(QFileInfo(archivePath).permissions() & QFileDevice::WriteOwner))
        refuse(QCoreApplication::translate(
                   "ReplaceWrite", "%1 is read-only; write the new archive into a copy instead")
                   .arg(QDir::toNativeSeparators(archivePath)));
    refuseOtherNames(libraryPath(archivePath), read, "write the new one into a copy instead");
}

// A copy not there yet gives an error, not a match, and passes.
void checkCopyIsNotArchive(const ReplaceRequest& request) {
    std::error_code error;
    if (std::filesystem::equivalent(localPath(request.copyPath), localPath(request.archivePath),
                                    error))
        refuse(QCoreApplication::translate("ReplaceWrite",
                                           "%1 is the archive itself; write it in place instead")
                   .arg(QDir::toNativeSeparators(request.copyPath)));
}

} // namespace

// For a link "/a/x" to "/b/y" the first name is "/b/y.orig". If that and "/b/y.orig.2" are taken,
// the result is "/b/y.orig.3".
QString backupPathFor(const QString& archivePath) {
    const QFileInfo archive(archivePath);
    const QString first =
        (archive.isSymLink() ? archive.canonicalFilePath() : archivePath) + QStringLiteral(".orig");
    QString path = first;
    // exists() follows links and says no for one that leads nowhere; isSymLink() makes such a name
    // count as taken too.
    for (int n = 2; QFileInfo::exists(path) || QFileInfo(path).isSymLink(); ++n)
        path = first + QLatin1Char('.') + QString::number(n);
    return path;
}

// Each check comes before the write it guards, so a refused request has written nothing. Once the
// constructor is through, replaced_ is set, which publish() relies on.
PendingReplacement::PendingReplacement(const ReplaceRequest& request) {
    const std::string archivePath = libraryPath(request.archivePath);
    const LoadResult loaded = archive_.Load(archivePath, request.kind);
    checkSameArchive(archive_, loaded, request);
    const ArchiveLayout layout = archiveLayout(*archive_.file(), request.kind, loaded.recordsRead);
    const std::vector<EntryReplacement> replacements{
        {request.entry, libraryPath(request.filePath)}};
    if (request.inPlace) {
        const platform::Handle& read = archive_.file()->handle();
        checkInPlace(request.archivePath, read);
        const std::string target = inPlaceTarget(archivePath, read);
        replaced_.emplace(writeReplacedArchive(
            *archive_.file(), archive_.tree(), layout, replacements,
            {.path = target, .inPlace = true, .backup = libraryPath(request.backupPath)}));
        // The path as requested, not `target`, so that the window opens the archive by the name it
        // had.
        writtenPath_ = request.archivePath;
    } else {
        checkCopyIsNotArchive(request);
        replaced_.emplace(writeReplacedArchive(
            *archive_.file(), archive_.tree(), layout, replacements,
            {.path = libraryPath(request.copyPath), .inPlace = false, .backup = {}}));
        writtenPath_ = request.copyPath;
    }
}

// Windows renames over no file held open: the archive read here is closed
// first.
void PendingReplacement::publish() {
    archive_.close();
    replaced_->publish();
}

} // namespace tarnvik::ui
