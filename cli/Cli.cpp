#include "Cli.h"

#include "ArchiveDiff.h"
#include "CommandLine.h"
#include "Extractor.h"
#include "FileHashes.h"
#include "JsonListing.h"
#include "NameText.h"
#include "PathArgument.h"
#include "Progress.h"
#include "ReplaceCommand.h"
#include "TextListing.h"
#include "archive/Archive.h"
#include "archive/ArchiveError.h"
#include "archive/ExtractionPlan.h"

#include <algorithm>
#include <new>

namespace tarnvik::cli {

namespace {

enum ExitStatus { Success = 0, Incomplete = 1, UsageOrOpenFailure = 2 };

int list(const CommandLine& line, const Archive& archive, std::ostream& out, Progress& progress) {
    bool allHashed = true;
    const std::vector<std::string> hashes =
        line.hash ? hashFiles(archive, progress, allHashed) : std::vector<std::string>();
    if (line.json)
        writeJsonListing(archive.tree(), out, hashes);
    else
        writeTextListing(archive.tree(), out, hashes);
    out.flush();
    if (out)
        return allHashed ? Success : Incomplete;
    progress.report("Stream write error");
    return Incomplete;
}

int extract(const CommandLine& line, const Archive& archive, Progress& progress) {
    const ExtractionPlan plan = planExtraction(archive.tree(), line.paths);
    for (const EntryPath& path : plan.unmatchedPaths)
        progress.report(writePathArgument(path) + ": not in the archive");
    const bool allWritten =
        extractToFolder(archive, plan, {line.outputDir, line.overwrite}, progress);
    return allWritten && plan.unmatchedPaths.empty() ? Success : Incomplete;
}

int run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
        bool errIsTerminal) {
    CommandLine line;
    try {
        line = parseCommandLine(args);
    } catch (const UsageError& error) {
        std::string message = "tarnvik-cli: ";
        appendShownText(message, error.what());
        err << message << '\n' << usageText() << "Try 'tarnvik-cli --help' for more.\n";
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
    if (line.command == Command::Diff)
        return diffArchives(line, out, progress);
    if (line.command == Command::Replace)
        return replaceEntries(line, progress);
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

int failed(std::ostream& err, std::string_view reason) {
    std::string message = "tarnvik-cli: ";
    appendShownText(message, reason);
    err << message << '\n';
    err.flush();
    return UsageOrOpenFailure;
}

} // namespace

int runCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
           bool errIsTerminal) {
    try {
        return run(args, out, err, errIsTerminal);
    } catch (const std::bad_alloc&) {
        // Making a message could fail the same way: only fixed text here.
        err << "tarnvik-cli: out of memory\n";
        err.flush();
        return UsageOrOpenFailure;
    } catch (const std::exception& error) {
        return failed(err, error.what());
    } catch (...) {
        return failed(err, "unexpected error");
    }
}

} // namespace tarnvik::cli
