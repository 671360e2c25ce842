#include "Cli.h"

#include "CommandLine.h"
#include "Extractor.h"
#include "JsonListing.h"
#include "NameText.h"
#include "Progress.h"
#include "TextListing.h"
#include "archive/Archive.h"
#include "archive/ArchiveError.h"
#include "archive/ExtractionPlan.h"

#include <algorithm>

namespace tarnvik::cli {

namespace {

enum ExitStatus { Success = 0, Incomplete = 1, UsageOrOpenFailure = 2 };

int list(const CommandLine& line, const Archive& archive, std::ostream& out, Progress& progress) {
    if (line.json)
        writeJsonListing(archive.tree(), out);
    else
        writeTextListing(archive.tree(), out);
    out.flush();
    if (out)
        return Success;
    progress.report("Stream write error");
    return Incomplete;
}

int extract(const CommandLine& line, const Archive& archive, Progress& progress) {
    const ExtractionPlan plan = planExtraction(archive.tree(), line.paths);
    for (const std::string& path : plan.unmatchedPaths) {
        std::string shown;
        appendShownText(shown, path);
        progress.report(shown + ": not in the archive");
    }
    const bool allWritten =
        extractToFolder(archive, plan, {line.outputDir, line.overwrite}, progress);
    return allWritten && plan.unmatchedPaths.empty() ? Success : Incomplete;
}

} // namespace

int runCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
           bool errIsTerminal) {
    CommandLine line;
    try {
        line = parseCommandLine(args);
    } catch (const UsageError& error) {
        err << "tarnvik-cli: " << error.what() << '\n'
            << usageText() << "Try 'tarnvik-cli --help' for more.\n";
        return UsageOrOpenFailure;
    }
    if (line.command == Command::Help) {
        out << helpText();
        return Success;
    }
    if (line.command == Command::Version) {
        out << "tarnvik-cli " TARNVIK_VERSION "\n";
        return Success;
    }

    Progress progress(err, errIsTerminal);
    Archive archive;
    LoadResult loaded;
    try {
        loaded = line.kind == ArchiveKind::Bundle ? archive.LoadBundle(line.archive)
                                                  : archive.LoadDataFile(line.archive);
    } catch (const ArchiveError& error) {
        progress.report(error.withReason());
        return UsageOrOpenFailure;
    }
    int status = Success;
    if (!loaded.complete) {
        progress.report("warning: the directory ends early: " + std::to_string(loaded.recordsRead) +
                        " of " + std::to_string(loaded.recordsExpected) + " records read");
        status = Incomplete;
    }
    const int commandStatus = line.command == Command::List ? list(line, archive, out, progress)
                                                            : extract(line, archive, progress);
    return std::max(status, commandStatus);
}

} // namespace tarnvik::cli
