#pragma once

#include "DialogProvider.h"
#include "archive/Extraction.h"

#include <QString>
#include <QStringList>
#include <optional>

class QWidget;

namespace tarnvik::ui {

// What the user is told about one entry that did not reach the disk.
struct EntryProblem {
    QString path; // the full path it was to have
    NotWrittenBecause because;
    std::error_code reason;
};

// The window's side of an extraction: asks before replacing a file, shows
// progress and lets the user stop, and keeps what it needs to tell the user
// afterwards. Save As stops at the first entry that fails; Extract goes on
// and tells about all of them at the end.
class ExtractionReport : public ExtractionObserver {
public:
    enum class OnFailure { Stop, GoOn };

    ExtractionReport(DialogProvider& dialogs, QWidget* parent, ExtractionProgress& progress,
                     const EntryTree& tree, const QString& outputFolder, OnFailure onFailure);

    // The file at this output path was already confirmed by the user, in the
    // save dialog's own question: it is replaced without asking again.
    void confirmReplacing(const std::string& outputPath) { confirmed_ = outputPath; }

    ExistingFileAnswer fileExists(const ExtractionEvent& event) override;
    void renamed(const ExtractionEvent& event) override;
    void notWritten(const ExtractionEvent& event, const EntryFailure& failure) override;
    bool progress(std::uint64_t filesDone, std::uint64_t bytesDone) override;

    // The output folder could not be made or opened, so none of `files` was
    // written.
    void outputFolderFailed(std::error_code reason, std::uint64_t files);

    QString fullPath(std::string_view outputPath) const;
    const QStringList& renames() const { return renames_; }
    const std::vector<EntryProblem>& problems() const { return problems_; }
    // Entries not written because a file was in the way and the user chose Skip.
    std::uint64_t skipped() const { return skipped_; }
    // Files that failed, those below a folder that could not be made included.
    std::uint64_t failed() const { return failed_; }

private:
    DialogProvider& dialogs_;
    QWidget* parent_;
    ExtractionProgress& progress_;
    const EntryTree& tree_;
    QString outputFolder_;
    OnFailure onFailure_;
    std::optional<std::string> confirmed_;
    QStringList renames_;
    std::vector<EntryProblem> problems_;
    std::uint64_t skipped_ = 0;
    std::uint64_t failed_ = 0;
    bool stop_ = false;
    bool lastNotWritten_ = false;
    FileCount passed_;
    FileCount saved_;
};

// The first line is the fixed text ("Cannot create file <path>", "Stream read
// error", "Stream write error"); the second the reason and the file.
QString problemText(const EntryProblem& problem);

// The message of a Save As of `files` rows that stopped at a failure:
// problemText, and for more than one row how many files were written.
QString saveAsFailureText(const EntryProblem& problem, std::uint64_t written, std::size_t files);

// The one box at the end of an extraction: the counts, then the renamed
// entries, each by its path in the archive, and the failures with their
// reasons, at most a screenful of them.
QString extractionSummaryText(const QString& outputFolder, const ExtractionSummary& summary,
                              const ExtractionReport& report);

} // namespace tarnvik::ui
