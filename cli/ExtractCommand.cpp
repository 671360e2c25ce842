/*
 * Carries out the extract command: opens the archive, plans which entries the PATHs select, and
 * runs the library's extraction with a ToolObserver that answers its questions and turns its
 * events into messages. Problems with single entries are reported and the run goes on. Each stage
 * yields a status, and the highest one becomes the exit status, so the numeric order of the
 * statuses matters.
 */
#include "ExtractCommand.h"

#include "ArchiveStatus.h"
#include "CommandLine.h"
#include "ListedPath.h"
#include "NameText.h"
#include "PathArgument.h"
#include "Progress.h"
#include "RemovePartialOnSignal.h"
#include "archive/Archive.h"
#include "archive/ArchiveError.h"
#include "archive/Extraction.h"
#include "archive/ExtractionPlan.h"
#include "archive/Platform.h"

#include <algorithm>

namespace tarnvik::cli {

namespace {

// What the command line asks of the extraction.
struct ExtractionOptions {
    std::string outputDir;
    bool overwrite = false;
    // Where each file's path is listed once it is written, if anywhere.
    std::ostream* listing = nullptr;
};

class ToolObserver : public ExtractionObserver {
public:
    ToolObserver(const EntryTree& tree, const ExtractionOptions& options, Progress& progress)
        : names_(tree), options_(options), progress_(progress) {}

    // The answer comes from --overwrite alone, whichever file is in the way.
    ExistingFileAnswer fileExists(const ExtractionEvent&) override {
        return options_.overwrite ? ExistingFileAnswer::ReplaceAll : ExistingFileAnswer::Skip;
    }

    void renamed(const ExtractionEvent& event) override {
        report(event, "written as " + shownOutput(event));
    }

    // The entry's listed name opens the message and the output path follows inside it, since the
    // two differ when the entry was renamed.
    void notWritten(const ExtractionEvent& event, const EntryFailure& failure) override {
        const std::string output = shownOutput(event);
        switch (failure.because) {
        case NotWrittenBecause::FolderFailed:
            // A failed folder gets one message that counts the files below it, such as "; 1 file
            // below it not written" or "; 3 files below it not written".
            report(event, "Cannot create folder " + output + ": " + failure.reason.message() +
                              "; " + std::to_string(failure.filesBelow) +
                              (failure.filesBelow == 1 ? " file" : " files") +
                              " below it not written");
            break;
        case NotWrittenBecause::CreateFailed:
            report(event, ArchiveError::cannotCreate(output, failure.reason).withReason());
            break;
        case NotWrittenBecause::Exists:
            report(event, output + " exists; skipped (--overwrite replaces it)");
            break;
        case NotWrittenBecause::ReadFailed:
            report(event, ArchiveError::readError(failure.reason).withReason() + "; " + output +
                              " not written");
            break;
        case NotWrittenBecause::WriteFailed:
            report(event, ArchiveError::writeError(failure.reason).withReason() + "; " + output +
                              " not written");
            break;
        }
    }

    void written(const ExtractionEvent& event) override {
        // Without --verbose the listing is null and nothing is printed for a written file.
        if (options_.listing)
            progress_.list(*options_.listing, names_(event.step.node));
    }

    bool progress(std::uint64_t filesDone, std::uint64_t bytesDone) override {
        progress_.advance(filesDone, bytesDone);
        return true;
    }

private:
    void report(const ExtractionEvent& event, const std::string& message) {
        progress_.report(names_(event.step.node) + ": " + message);
    }

    std::string shownOutput(const ExtractionEvent& event) const {
        std::string shown;
        // The event's path is joined to the output folder as the user gave it, so a/b under the
        // default folder is shown as ./a/b.
        appendShownText(shown, options_.outputDir + '/' + std::string(event.outputPath));
        return shown;
    }

    // As list shows them, so that a message names the one entry it is about.
    EntryNames names_;
    // Held by reference, so the options must outlive the observer.
    const ExtractionOptions& options_;
    Progress& progress_;
};

// Returns whether every file was written.
bool extractToFolder(const Archive& archive, const ExtractionPlan& plan,
                     const ExtractionOptions& options, Progress& progress) {
    ToolObserver observer(archive.tree(), options, progress);
    // Has to exist before the extraction starts and stay until it has returned, hence a named
    // local and not a temporary, which would be gone at the end of its own statement.
    const RemovePartialOnSignal removePartial;
    progress.start(plan.files, plan.bytes);
    const ExtractionSummary summary =
        extract(archive, plan, platform::pathFromUtf8(options.outputDir), observer);
    progress.finish();
    // An output folder that cannot be made belongs to no entry, so it is reported here and not by
    // the observer.
    if (summary.outputFolderError) {
        std::string shown;
        appendShownText(shown, options.outputDir);
        progress.report("Cannot create folder " + shown + ": " +
                        summary.outputFolderError.message());
    }
    return summary.notWritten == 0;
}

// The files the PATHs select, those that select nothing reported first.
int extractPlan(const CommandLine& line, const Archive& archive, std::ostream& out,
                Progress& progress) {
    const ExtractionPlan plan = planExtraction(archive.tree(), line.paths);
    for (const PathChoice& path : plan.unmatchedPaths)
        progress.report(writePathArgument(path) + ": not in the archive");
    // The braced options are a temporary that lives until this call returns, which is long enough
    // for the observer that refers to them.
    const bool allWritten = extractToFolder(
        archive, plan, {line.outputDir, line.overwrite, line.verbose ? &out : nullptr}, progress);
    // A PATH that matched nothing makes the run incomplete even when each selected file was
    // written: with three files written and one PATH mistyped, the status is Incomplete.
    const int status = allWritten && plan.unmatchedPaths.empty() ? Success : Incomplete;
    // Standard output is checked only when files were listed on it, and its failure can raise the
    // status but not lower it.
    return line.verbose ? std::max(status, outputStatus(out, progress)) : status;
}

} // namespace

int extractArchive(const CommandLine& line, std::ostream& out, Progress& progress) {
    Archive archive;
    const int status = openArchive(line, archive, progress);
    // Any other status lets the extraction go on, so an archive whose directory ends early still
    // gives up the entries that were read.
    if (status == CannotOpen)
        return status;
    return std::max(status, extractPlan(line, archive, out, progress));
}

} // namespace tarnvik::cli
