/*
 * Answers an extraction's callbacks and turns what they gathered into messages. The callbacks fill
 * the lists and counters of renamed, skipped and failed entries, and the text functions read them
 * afterwards through the accessors. notWritten only leaves marks: the next progress call uses them
 * to keep that step out of the saved count and to end the run, so it has to come before the
 * progress call that counts the same entry.
 */
#include "ExtractionReport.h"

#include "EntryText.h"
#include "LibraryPath.h"

#include <QCoreApplication>

namespace tarnvik::ui {

namespace {

// Lines of renamed and failed entries in the summary, so that the box still
// fits on the screen after an extraction where thousands failed alike.
constexpr qsizetype MaxDetailLines = 20;

// Cancel shares the final return, so a value outside the listed ones also ends as Cancel and never
// as a replacement.
ExistingFileAnswer existingFileAnswer(ReplaceAnswer answer) {
    switch (answer) {
    case ReplaceAnswer::Replace:
        return ExistingFileAnswer::Replace;
    case ReplaceAnswer::ReplaceAll:
        return ExistingFileAnswer::ReplaceAll;
    case ReplaceAnswer::Skip:
        return ExistingFileAnswer::Skip;
    case ReplaceAnswer::SkipAll:
        return ExistingFileAnswer::SkipAll;
    case ReplaceAnswer::Cancel:
        break;
    }
    return ExistingFileAnswer::Cancel;
}

// Only read and write failures have a text of their own; the other reasons share the "Cannot
// create file" line, which is also the only one that holds the path.
QString fixedText(const EntryProblem& problem) {
    switch (problem.because) {
    case NotWrittenBecause::ReadFailed:
        return QCoreApplication::translate("ExtractionReport", "Stream read error");
    case NotWrittenBecause::WriteFailed:
        return QCoreApplication::translate("ExtractionReport", "Stream write error");
    case NotWrittenBecause::Exists:
    case NotWrittenBecause::FolderFailed:
    case NotWrittenBecause::CreateFailed:
        break;
    }
    return QCoreApplication::translate("ExtractionReport", "Cannot create file %1")
        .arg(shownPath(problem.path));
}

// The system's reason; a read with none ran past the end of the archive.
QString reasonText(const EntryProblem& problem) {
    if (problem.reason)
        return shownText(QString::fromStdString(problem.reason.message()));
    if (problem.because == NotWrittenBecause::ReadFailed)
        return QCoreApplication::translate("ExtractionReport",
                                           "The entry runs past the end of the archive");
    return QCoreApplication::translate("ExtractionReport", "Unknown reason");
}

// Zero takes the plural form, "0 files".
QString filesText(std::uint64_t count) {
    return count == 1 ? QCoreApplication::translate("ExtractionReport", "1 file")
                      : QCoreApplication::translate("ExtractionReport", "%1 files").arg(count);
}

// Appends nothing for an empty list, not even the heading. With 25 details it adds a blank line,
// the heading, 20 details and "... and 5 more"; with exactly 20 there is no closing line.
void addCapped(QStringList& lines, const QString& heading, const QStringList& details) {
    if (details.isEmpty())
        return;
    lines << QString() << heading;
    const qsizetype shown = std::min(details.size(), MaxDetailLines);
    lines << details.first(shown);
    if (shown < details.size())
        lines << QCoreApplication::translate("ExtractionReport", "... and %1 more")
                     .arg(details.size() - shown);
}

} // namespace

// The dialogs, the progress and the tree are held by reference and must outlive the report; the
// output folder is copied.
ExtractionReport::ExtractionReport(DialogProvider& dialogs, QWidget* parent,
                                   ExtractionProgress& progress, const EntryTree& tree,
                                   const QString& outputFolder, OnFailure onFailure)
    : dialogs_(dialogs), parent_(parent), progress_(progress), tree_(tree),
      outputFolder_(outputFolder), onFailure_(onFailure) {}

// Joined with "/" on every system; the texts here pass the result through shownPath before the
// user sees it.
QString ExtractionReport::fullPath(std::string_view outputPath) const {
    return outputFolder_ + QLatin1Char('/') + fromLibraryPath(outputPath);
}

// Without a confirmed path the comparison is false for every file, so each one is asked about. The
// progress is paused only while the question is open.
ExistingFileAnswer ExtractionReport::fileExists(const ExtractionEvent& event) {
    if (confirmed_ == event.outputPath)
        return ExistingFileAnswer::Replace;
    progress_.pause();
    const ReplaceAnswer answer = dialogs_.askReplace(parent_, fullPath(event.outputPath));
    progress_.resume();
    return existingFileAnswer(answer);
}

void ExtractionReport::renamed(const ExtractionEvent& event) {
    renames_ << QCoreApplication::translate("ExtractionReport", "%1 as %2")
                    .arg(shownText(entryPath(tree_, event.step.node)),
                         shownPath(fullPath(event.outputPath)));
}

// A skipped file is counted but is no problem, so it neither stops a Save As nor appears among the
// failures. A folder that could not be made adds all the files below it to the count but only one
// problem: with 12 files below, failed_ grows by 12 and problems_ by one.
void ExtractionReport::notWritten(const ExtractionEvent& event, const EntryFailure& failure) {
    lastNotWritten_ = true;
    if (failure.because == NotWrittenBecause::Exists) {
        ++skipped_;
        return;
    }
    failed_ += failure.because == NotWrittenBecause::FolderFailed ? failure.filesBelow : 1;
    problems_.push_back({fullPath(event.outputPath), failure.because, failure.reason});
    stop_ = onFailure_ == OnFailure::Stop;
}

// One problem stands for the whole folder, while the count takes in every file.
void ExtractionReport::outputFolderFailed(std::error_code reason, std::uint64_t files) {
    failed_ += files;
    problems_.push_back({outputFolder_, NotWrittenBecause::FolderFailed, reason});
}

// Each call is one file, or a folder's files that were not written with it.
bool ExtractionReport::progress(std::uint64_t filesDone, std::uint64_t bytesDone) {
    // The arguments are running totals, so the step is their difference from the last call: after
    // 3 files and 500 bytes, a call with 4 and 700 gives a step of 1 file and 200 bytes.
    const FileCount step{static_cast<int>(filesDone) - passed_.files, bytesDone - passed_.bytes};
    passed_ = {static_cast<int>(filesDone), bytesDone};
    // The exchange clears the mark as it reads it, so one failure or skip holds back one step
    // only. passed_ moves on regardless, which keeps the next difference right.
    if (!std::exchange(lastNotWritten_, false)) {
        saved_.files += step.files;
        saved_.bytes += step.bytes;
    }
    progress_.advance(passed_, saved_);
    return !stop_ && !progress_.canceled();
}

// The three values go in with one arg call, so a "%1" inside a file name is not taken for a
// placeholder.
QString problemText(const EntryProblem& problem) {
    return QCoreApplication::translate("ExtractionReport", "%1.\n%2: %3.")
        .arg(fixedText(problem), reasonText(problem), shownPath(problem.path));
}

// For 5 files of which 3 were written, the added line reads "3 of 5 files written."
QString saveAsFailureText(const EntryProblem& problem, std::uint64_t written, std::size_t files) {
    QString text = problemText(problem);
    if (files > 1)
        text +=
            QLatin1Char('\n') + QCoreApplication::translate("ExtractionReport", "%1 of %2 written.")
                                    .arg(QString::number(written), filesText(files));
    return text;
}

// The written count and the cancelled state come from the summary, the other counts from the
// report. Skipped entries show up only as a number, and the renamed and failed lists are each
// capped on their own.
QString extractionSummaryText(const QString& outputFolder, const ExtractionSummary& summary,
                              const ExtractionReport& report) {
    QStringList lines;
    lines << QCoreApplication::translate("ExtractionReport", "Extracted to %1:")
                 .arg(shownPath(outputFolder))
          << QCoreApplication::translate("ExtractionReport",
                                         "%1 written, %2 renamed, %3 skipped, %4 failed.")
                 .arg(filesText(summary.written), QString::number(report.renames().size()),
                      QString::number(report.skipped()), QString::number(report.failed()));
    if (summary.cancelled)
        lines << QCoreApplication::translate("ExtractionReport",
                                             "Cancelled: the rest was not extracted.");
    addCapped(lines, QCoreApplication::translate("ExtractionReport", "Renamed:"), report.renames());
    QStringList failures;
    for (const EntryProblem& problem : report.problems())
        failures << QCoreApplication::translate("ExtractionReport", "%1: %2")
                        .arg(shownPath(problem.path), reasonText(problem));
    addCapped(lines, QCoreApplication::translate("ExtractionReport", "Not written:"), failures);
    return lines.join(QLatin1Char('\n'));
}

} // namespace tarnvik::ui
