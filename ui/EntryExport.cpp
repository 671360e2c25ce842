/*
 * Writes entries of the archive to disk in the same steps each time: the nodes become a plan, a
 * progress and a report are set up around it, the engine writes the files and fills the report,
 * and the closing message is chosen from that. Both ways of Save As share save(), which stops at
 * the first failure and ends without a message when there is nothing to tell. extract() goes on
 * past failures and ends with a summary.
 */
#include "EntryExport.h"

#include "DialogProvider.h"
#include "ExtractionReport.h"
#include "LibraryPath.h"
#include "archive/Extraction.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <filesystem>

namespace tarnvik::ui {

namespace {

// Save As writes into a folder the save dialog showed to exist; one that is
// gone since is an error, not a folder to make.
std::error_code folderError(const QString& folder) {
    std::error_code error;
    // The overload with an error code does not throw; a folder that is missing, or whose status
    // cannot be read, fails the exists() test below.
    const auto status = std::filesystem::status(localPath(folder), error);
    if (!std::filesystem::exists(status))
        return std::make_error_code(std::errc::no_such_file_or_directory);
    if (!std::filesystem::is_directory(status))
        return std::make_error_code(std::errc::not_a_directory);
    return error;
}

} // namespace

ExtractionPlan planSiblings(const EntryTree& tree, const std::vector<NodeId>& nodes) {
    ExtractionPlan plan;
    for (const NodeId node : nodes) {
        // Steps follow the order of the nodes, and the totals add up because the progress is sized
        // from them: folders of 3 and 4 files make one plan of 7.
        ExtractionPlan one = planSubtree(tree, node);
        std::move(one.steps.begin(), one.steps.end(), std::back_inserter(plan.steps));
        plan.files += one.files;
        plan.bytes += one.bytes;
    }
    return plan;
}

EntryExport::EntryExport(const Archive& archive, DialogProvider& dialogs, QWidget& window)
    : archive_(archive), dialogs_(dialogs), window_(window) {}

// The save dialog has asked about replacing the first file; the engine asks
// about the others.
void EntryExport::saveFiles(const std::vector<NodeId>& nodes, const QString& firstPath) {
    // For /out/a.txt the folder is /out and the first name a.txt. That name goes both to the plan
    // and to save() as the confirmed one; the two must match, or the user is asked again about
    // replacing it.
    const QFileInfo first(firstPath);
    const std::string firstName = libraryPath(first.fileName());
    save(planFiles(archive_.tree(), nodes, firstName), first.absolutePath(), firstPath, firstName,
         nodes.size());
}

void EntryExport::saveUnderPaths(const std::vector<NodeId>& nodes) {
    const std::optional<QString> folder = dialogs_.chooseFolder(
        &window_, QCoreApplication::translate("tarnvik::ui::EntryExport", "Save to folder"));
    if (!folder)
        return;
    save(planEntries(archive_.tree(), nodes), *folder, *folder, std::nullopt, nodes.size());
}

void EntryExport::save(const ExtractionPlan& plan, const QString& folder, const QString& target,
                       const std::optional<std::string>& confirmedName, std::size_t rows) {
    const auto progress =
        dialogs_.beginProgress(&window_, static_cast<int>(plan.files), plan.bytes);
    ExtractionReport report(dialogs_, &window_, *progress, archive_.tree(), folder,
                            ExtractionReport::OnFailure::Stop);
    if (confirmedName)
        report.confirmReplacing(*confirmedName);
    ExtractionSummary summary;
    // The folder is checked before anything is written. The engine's summary then replaces this
    // one, so the test below catches a folder error from either.
    summary.outputFolderError = folderError(folder);
    if (!summary.outputFolderError)
        summary = tarnvik::extract(archive_, plan, localPath(folder), report);
    if (summary.outputFolderError) {
        dialogs_.showError(&window_, saveAsFailureText({target, NotWrittenBecause::CreateFailed,
                                                        summary.outputFolderError},
                                                       0, rows));
    } else if (!report.problems().empty()) {
        dialogs_.showError(&window_,
                           saveAsFailureText(report.problems().front(), summary.written, rows));
    } else if (!report.renames().isEmpty()) {
        dialogs_.showInformation(&window_, extractionSummaryText(folder, summary, report));
    }
}

// One summary at the end tells what happened.
void EntryExport::extract(const std::vector<NodeId>& nodes) {
    if (!archive_.isOpen())
        return;
    const std::optional<QString> folder = dialogs_.chooseFolder(
        &window_, QCoreApplication::translate("tarnvik::ui::EntryExport", "Extract to folder"));
    if (!folder)
        return;
    const ExtractionPlan plan = planSiblings(archive_.tree(), nodes);
    auto progress = dialogs_.beginProgress(&window_, static_cast<int>(plan.files), plan.bytes);
    ExtractionReport report(dialogs_, &window_, *progress, archive_.tree(), *folder,
                            ExtractionReport::OnFailure::GoOn);
    const ExtractionSummary summary = tarnvik::extract(archive_, plan, localPath(*folder), report);
    if (summary.outputFolderError)
        report.outputFolderFailed(summary.outputFolderError, plan.files);
    // The report was built on this progress, so after this line only its collected results may be
    // read.
    progress.reset();
    const QString text = extractionSummaryText(*folder, summary, report);
    if (report.failed() > 0)
        dialogs_.showWarning(&window_, text);
    else
        dialogs_.showInformation(&window_, text);
}

} // namespace tarnvik::ui
