#include "Cli.h"

#include "ArchiveDiff.h"
#include "CommandLine.h"
#include "DataFileListing.h"
#include "Extractor.h"
#include "FileHashes.h"
#include "FindCommand.h"
#include "JsonListing.h"
#include "MountCommand.h"
#include "NameText.h"
#include "PathArgument.h"
#include "Progress.h"
#include "ReplaceCommand.h"
#include "TerminalColumns.h"
#include "TextListing.h"
#include "archive/Archive.h"
#include "archive/ArchiveError.h"
#include "archive/ArchiveFile.h"
#include "archive/DataFileReader.h"
#include "archive/EntryHash.h"
#include "archive/ExtractionPlan.h"

#include <algorithm>
#include <new>

namespace tarnvik::cli {

namespace {

enum ExitStatus { Success = 0, Incomplete = 1, UsageOrOpenFailure = 2 };

// The listing is written: success unless the stream failed or a file went
// without its hash.
int listed(std::ostream& out, Progress& progress, bool allHashed) {
    out.flush();
    if (out)
        return allHashed ? Success : Incomplete;
    progress.report("Stream write error");
    return Incomplete;
}

int list(const CommandLine& line, const Archive& archive, std::ostream& out, Progress& progress) {
    bool allHashed = true;
    std::vector<std::string> hashes;
    if (line.hash) {
        hashes.resize(archive.tree().size());
        allHashed = hashFiles(archive, progress,
                              [&](NodeId id, const Sha256& hash) { hashes[id] = toHex(hash); });
    }
    if (line.json)
        writeJsonListing(archive.tree(), out, hashes);
    else
        writeTextListing(archive.tree(), out, hashes);
    return listed(out, progress, allHashed);
}

int directoryStatus(const LoadResult& loaded, Progress& progress) {
    if (loaded.complete)
        return Success;
    progress.report("warning: the directory ends early: " + std::to_string(loaded.recordsRead) +
                    " of " + std::to_string(loaded.recordsExpected) + " records read");
    return Incomplete;
}

// A Data file's records come in listing order, so it is listed as its
// directory is read, without a tree, in memory that does not grow with the
// records. The directory is read through once first, so that a warning that
// it ends early still comes before the listing. (A listing with hashes
// reports the files it cannot hash, by path, before it starts: it takes the
// tree.)
int listDataFile(const CommandLine& line, std::ostream& out, Progress& progress) {
    try {
        const ArchiveFile file(line.archive);
        const DataFileReader reader(file);
        const int status = directoryStatus(reader.checkDirectory(), progress);
        writeDataFileListing(reader, line.json, out);
        return std::max(status, listed(out, progress, true));
    } catch (const ArchiveError& error) {
        progress.report(error.withReason());
        return UsageOrOpenFailure;
    }
}

int extract(const CommandLine& line, const Archive& archive, std::ostream& out,
            Progress& progress) {
    const ExtractionPlan plan = planExtraction(archive.tree(), line.paths);
    for (const PathChoice& path : plan.unmatchedPaths)
        progress.report(writePathArgument(path) + ": not in the archive");
    const bool allWritten = extractToFolder(
        archive, plan, {line.outputDir, line.overwrite, line.verbose ? &out : nullptr}, progress);
    const int status = allWritten && plan.unmatchedPaths.empty() ? Success : Incomplete;
    return line.verbose ? std::max(status, listed(out, progress, true)) : status;
}

int run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
        bool errIsTerminal) {
    CommandLine line;
    try {
        line = parseCommandLine(args);
    } catch (const UsageError& error) {
        std::string message = "tarnvik-cli: ";
        appendShownText(message, error.what());
        err << message << "\nTry 'tarnvik-cli --help' for more information.\n";
        return UsageOrOpenFailure;
    }
    if (line.command == Command::Help) {
        out << helpText();
        return Success;
    }
    if (line.command == Command::Version) {
        out << "tarnvik-cli " TARNVIK_VERSION "\n"
               "Copyright (C) 2026 The Tarnvik developers\n"
               "License MIT: <https://opensource.org/licenses/MIT>.\n"
               "This is free software: you are free to change and redistribute it.\n"
               "There is NO WARRANTY, to the extent permitted by law.\n";
        return Success;
    }

    Progress progress(err, errIsTerminal, stderrColumns);
    if (line.command == Command::Diff)
        return diffArchives(line, out, progress);
    if (line.command == Command::Replace)
        return replaceEntries(line, out, progress);
    if (line.command == Command::Find)
        return findInArchives(line, out, progress);
    if (line.command == Command::Mount)
        return mountArchive(line, progress);
    if (line.command == Command::List && line.kind == ArchiveKind::Data && !line.hash)
        return listDataFile(line, out, progress);
    Archive archive;
    LoadResult loaded;
    try {
        loaded = line.kind == ArchiveKind::Bundle ? archive.LoadBundle(line.archive)
                                                  : archive.LoadDataFile(line.archive);
    } catch (const ArchiveError& error) {
        progress.report(error.withReason());
        return UsageOrOpenFailure;
    }
    const int status = directoryStatus(loaded, progress);
    const int commandStatus = line.command == Command::List ? list(line, archive, out, progress)
                                                            : extract(line, archive, out, progress);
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
