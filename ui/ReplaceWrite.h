#pragma once

#include "archive/Archive.h"
#include "archive/ArchiveKind.h"
#include "archive/Replacement.h"

#include <QString>
#include <optional>
#include <string>

namespace tarnvik::ui {

// One entry of an archive to hold the bytes of a file, written in the
// archive's place with a backup beside it, or into a copy.
struct ReplaceRequest {
    QString archivePath;
    ArchiveKind kind = ArchiveKind::Bundle;
    // The entry as the window knows it: its node and path, and how many nodes
    // the tree had, which must still be so on the disk.
    NodeId entry = NoNode;
    QString entryPath;
    std::size_t treeSize = 0;
    QString filePath;
    bool inPlace = true;
    // In place: where the old archive is kept. Otherwise: the copy.
    QString backupPath;
    QString copyPath;
};

// The first free name of ARCHIVE.orig, ARCHIVE.orig.2, ARCHIVE.orig.3...
// beside the file a link to the archive leads to, where the new archive is
// written: an earlier backup, the archive as it first was, is never written
// over.
QString backupPathFor(const QString& archivePath);

// A replacement written whole and not yet published: let go, it leaves
// nothing behind and the archive as it was.
class PendingReplacement {
public:
    // Reads the archive afresh and writes the new one beside it or as the
    // copy. Throws ReplacementError (refused: the archive changed on the disk,
    // is read-only, has other names, ends early, or the copy is the archive)
    // or ArchiveError.
    explicit PendingReplacement(const ReplaceRequest& request);

    // Gives the new archive its name. Throws ArchiveError.
    void publish();
    // The file the window opens next: the archive or the copy.
    const QString& writtenPath() const { return writtenPath_; }

private:
    Archive archive_;
    std::optional<ReplacedArchive> replaced_;
    QString writtenPath_;
};

} // namespace tarnvik::ui
