#pragma once

#include <QString>
#include <QtGlobal>
#include <memory>
#include <optional>

class QWidget;

namespace tarnvik::ui {

// What the open dialog starts with. `filter` is "description|pattern|..."
// and `filterIndex` counts its entries from 1.
struct OpenDialogSettings {
    QString filter;
    int filterIndex = 1;
    QString initialFolder;
};

struct OpenChoice {
    QString path;
    // The filter left selected when the dialog closed, from 1.
    int filterIndex = 1;
};

enum class ReplaceAnswer { Replace, ReplaceAll, Skip, SkipAll, Cancel };

// A number of files and their bytes.
struct FileCount {
    int files = 0;
    quint64 bytes = 0;

    friend bool operator==(const FileCount&, const FileCount&) = default;
};

// Progress of a long extraction, with a way for the user to stop it.
class ExtractionProgress {
public:
    virtual ~ExtractionProgress() = default;
    // `passed` counts the rows dealt with, written or skipped; `saved` only
    // the files written.
    virtual void advance(FileCount passed, FileCount saved) = 0;
    virtual bool canceled() const = 0;
    // The time between these two is the user's, answering a question; it
    // does not count as time the extraction takes.
    virtual void pause() = 0;
    virtual void resume() = 0;
};

// What the user is asked before an entry is replaced.
struct ReplaceQuestion {
    QString entryName;
    QString archivePath;
    QString filePath;
    // Where writing in place keeps the old archive.
    QString backupPath;
};

// Where the archive with the entry replaced is written: in place, or into a
// copy chosen with the save dialog.
struct ReplaceTarget {
    bool inPlace = true;
    QString copyPath;
};

// A write that runs beside the window, which the user can cancel until it
// is done.
class WriteProgress {
public:
    virtual ~WriteProgress() = default;
    // Called every so often while the write goes on.
    virtual void tick() = 0;
    virtual bool canceled() const = 0;
};

// Every dialog and message box the main window shows.
class DialogProvider {
public:
    virtual ~DialogProvider() = default;

    virtual std::optional<OpenChoice> openArchive(QWidget* parent,
                                                  const OpenDialogSettings& settings) = 0;
    // The file to compare the archive open at `archivePath` with: any file,
    // as the other is read as an archive of the open one's kind.
    virtual std::optional<QString> chooseOtherArchive(QWidget* parent,
                                                      const QString& archivePath) = 0;
    // The full path the user confirmed, after asking before replacing it.
    virtual std::optional<QString> saveFileName(QWidget* parent, const QString& proposedName) = 0;
    // The folder an extraction writes into, asked for under `title`.
    virtual std::optional<QString> chooseFolder(QWidget* parent, const QString& title) = 0;
    // Asked before an extraction replaces a file the user did not name.
    virtual ReplaceAnswer askReplace(QWidget* parent, const QString& path) = 0;
    // The file whose bytes the entry is to hold.
    virtual std::optional<QString> chooseReplacement(QWidget* parent, const QString& entryName) = 0;
    // "Replace NAME in ARCHIVE with FILE?", and where to write.
    virtual std::optional<ReplaceTarget> confirmReplace(QWidget* parent,
                                                        const ReplaceQuestion& question) = 0;
    virtual std::unique_ptr<WriteProgress> beginWriting(QWidget* parent,
                                                        const QString& archivePath) = 0;
    // "ARCHIVE has changed on disk since it was opened; nothing was read.",
    // with Reload and Cancel: true for Reload.
    virtual bool askReload(QWidget* parent, const QString& archivePath) = 0;
    virtual void showError(QWidget* parent, const QString& text) = 0;
    virtual void showWarning(QWidget* parent, const QString& text) = 0;
    virtual void showInformation(QWidget* parent, const QString& text) = 0;
    virtual std::unique_ptr<ExtractionProgress> beginProgress(QWidget* parent, int files,
                                                              quint64 bytes) = 0;
};

} // namespace tarnvik::ui
