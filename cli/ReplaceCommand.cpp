#include "ReplaceCommand.h"

#include "CommandLine.h"
#include "FolderReport.h"
#include "PathArgument.h"
#include "Progress.h"
#include "RemovePartialOnSignal.h"
#include "archive/Archive.h"
#include "archive/ArchiveError.h"
#include "archive/ArchiveFile.h"
#include "archive/FolderComparison.h"
#include "archive/InPlaceTarget.h"
#include "archive/PathSelection.h"
#include "archive/Platform.h"
#include "archive/Replacement.h"

#include <algorithm>
#include <filesystem>
#include <sstream>

namespace tarnvik::cli {

namespace {

enum ExitStatus { Written = 0, Refused = 1, CannotRead = 2 };

class Refusal : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The one file entry the argument names.
NodeId entryFor(const EntryTree& tree, const ReplacementArgument& argument) {
    const std::string shown = writePathArgument(argument.path);
    const std::vector<NodeId> found = findPath(tree, argument.path);
    std::vector<NodeId> files;
    std::copy_if(found.begin(), found.end(), std::back_inserter(files),
                 [&](NodeId id) { return tree.kind(id) == ekFile; });
    if (argument.occurrence != 0) {
        if (argument.occurrence > files.size())
            throw Refusal(shown + '#' + std::to_string(argument.occurrence) + ": the path names " +
                          std::to_string(files.size()) + " file(s)");
        return files[argument.occurrence - 1];
    }
    if (found.empty())
        throw Refusal(shown + ": not in the archive");
    if (files.empty())
        throw Refusal(shown + ": is a folder");
    if (found.size() > 1)
        throw Refusal(shown + ": names " + std::to_string(found.size()) + " entries; give " +
                      shown + "#1 to " + shown + '#' + std::to_string(files.size()) +
                      " for one of its files");
    return files.front();
}

void checkOutputIsNotArchive(const CommandLine& line) {
    std::error_code error;
    if (std::filesystem::equivalent(platform::pathFromUtf8(line.outputFile),
                                    platform::pathFromUtf8(line.archive), error))
        throw Refusal(line.outputFile + ": is the archive itself; use --in-place");
}

// The entries and files PATH=FILE... name.
std::vector<EntryReplacement> namedReplacements(const CommandLine& line, const EntryTree& tree) {
    std::vector<EntryReplacement> replacements;
    for (const ReplacementArgument& argument : line.replacements) {
        const NodeId entry = entryFor(tree, argument);
        const bool twice = std::any_of(replacements.begin(), replacements.end(),
                                       [&](const auto& r) { return r.entry == entry; });
        if (twice)
            throw Refusal(writePathArgument(argument.path) + ": is named twice");
        replacements.push_back({entry, argument.file});
    }
    return replacements;
}

// Writes the new archive where the command line says, its new bytes those
// `replacements` names: PATH=FILE's files, or a compared folder's.
template <typename Replacements>
void writeArchive(const CommandLine& line, Archive& archive, const LoadResult& loaded,
                  const Replacements& replacements) {
    const ArchiveLayout layout = archiveLayout(*archive.file(), line.kind, loaded.recordsRead);
    const RemovePartialOnSignal removePartial;
    if (line.inPlace) {
        const platform::Handle& read = archive.file()->handle();
        const std::string target = inPlaceTarget(line.archive, read);
        refuseOtherNames(line.archive, read, "write the new one with -o OUT instead");
        ReplacedArchive replaced = writeReplacedArchive(
            *archive.file(), archive.tree(), layout, replacements,
            {.path = target, .inPlace = true, .backup = line.backup ? target + ".orig" : ""});
        archive.close();
        replaced.publish();
    } else {
        checkOutputIsNotArchive(line);
        writeReplacedArchive(*archive.file(), archive.tree(), layout, replacements,
                             {.path = line.outputFile, .inPlace = false, .backup = {}})
            .publish();
    }
}

// Puts back the files of the folder that differ from their entries, in one
// write, and reports after it, so that the report never tells of a write
// that failed; the sizes it tells are those written, as a file goes in with
// the bytes compared or not at all. In place, an archive the folder does not change is left as
// it is, without a backup; -o writes its copy all the same.
void replaceFromFolder(const CommandLine& line, Archive& archive, const LoadResult& loaded,
                       std::ostream& out, Progress& progress) {
    std::uint64_t files = 0;
    std::uint64_t bytes = 0;
    for (NodeId id = 0; id < archive.tree().size(); ++id)
        if (const TEntryLocation* location = archive.tree().location(id)) {
            ++files;
            bytes += location->Size;
        }
    progress.start(files, bytes);
    const FolderComparison comparison =
        compareWithFolder(*archive.file(), archive.tree(), line.fromFolder,
                          [&](std::uint64_t filesDone, std::uint64_t bytesDone) {
                              progress.advance(filesDone, bytesDone);
                              return true;
                          });
    progress.finish();
    const bool write = !line.dryRun && !(line.inPlace && comparison.differing.empty());
    // Made before the write, which closes an archive replaced in place and
    // its tree with it.
    std::ostringstream report;
    writeFolderReport(archive.tree(), comparison, line.dryRun, line.json, report);
    if (write)
        writeArchive(line, archive, loaded, comparison);
    out << report.view();
    out.flush();
    if (!out)
        throw Refusal(write ? "Stream write error: the report could not be written; the archive "
                              "was written"
                            : "Stream write error");
}

} // namespace

int replaceEntries(const CommandLine& line, std::ostream& out, Progress& progress) {
    Archive archive;
    LoadResult loaded;
    try {
        loaded = archive.Load(line.archive, line.kind);
    } catch (const ArchiveError& error) {
        progress.report(error.withReason());
        return CannotRead;
    }
    try {
        if (!loaded.complete)
            throw Refusal("the directory ends early: " + std::to_string(loaded.recordsRead) +
                          " of " + std::to_string(loaded.recordsExpected) +
                          " records read; nothing written");
        if (!line.fromFolder.empty())
            replaceFromFolder(line, archive, loaded, out, progress);
        else
            writeArchive(line, archive, loaded, namedReplacements(line, archive.tree()));
    } catch (const ArchiveError& error) {
        progress.report(error.withReason() + "; nothing written");
        return Refused;
    } catch (const std::runtime_error& error) {
        progress.report(std::string(error.what()));
        return Refused;
    }
    return Written;
}

} // namespace tarnvik::cli
