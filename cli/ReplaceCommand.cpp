#include "ReplaceCommand.h"

#include "CommandLine.h"
#include "PathArgument.h"
#include "Progress.h"
#include "RemovePartialOnSignal.h"
#include "archive/Archive.h"
#include "archive/ArchiveError.h"
#include "archive/ArchiveFile.h"
#include "archive/InPlaceTarget.h"
#include "archive/PathSelection.h"
#include "archive/Platform.h"
#include "archive/Replacement.h"

#include <algorithm>
#include <filesystem>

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

// A new file taking the archive's name would part it from its other names,
// which would keep the old bytes; writing over the same file in place could
// not survive a crash half-way.
void refuseOtherNames(const std::string& archivePath, const platform::Handle& archive) {
    std::uint64_t names = 0;
    if (const std::error_code error = platform::linkCount(archive, names))
        throw ArchiveError::cannotOpen(archivePath, error);
    if (names > 1)
        throw Refusal(archivePath + ": has " + std::to_string(names) +
                      " names (hard links), which would keep the old archive; write the new "
                      "one with -o OUT instead");
}

void checkOutputIsNotArchive(const CommandLine& line) {
    std::error_code error;
    if (std::filesystem::equivalent(platform::pathFromUtf8(line.outputFile),
                                    platform::pathFromUtf8(line.archive), error))
        throw Refusal(line.outputFile + ": is the archive itself; use --in-place");
}

} // namespace

int replaceEntries(const CommandLine& line, Progress& progress) {
    Archive archive;
    LoadResult loaded;
    try {
        loaded = line.kind == ArchiveKind::Bundle ? archive.LoadBundle(line.archive)
                                                  : archive.LoadDataFile(line.archive);
    } catch (const ArchiveError& error) {
        progress.report(error.withReason());
        return CannotRead;
    }
    try {
        if (!loaded.complete)
            throw Refusal("the directory ends early: " + std::to_string(loaded.recordsRead) +
                          " of " + std::to_string(loaded.recordsExpected) +
                          " records read; nothing written");
        std::vector<EntryReplacement> replacements;
        for (const ReplacementArgument& argument : line.replacements) {
            const NodeId entry = entryFor(archive.tree(), argument);
            const bool twice = std::any_of(replacements.begin(), replacements.end(),
                                           [&](const auto& r) { return r.entry == entry; });
            if (twice)
                throw Refusal(writePathArgument(argument.path) + ": is named twice");
            replacements.push_back({entry, argument.file});
        }
        const ArchiveFormat format =
            line.kind == ArchiveKind::Bundle ? ArchiveFormat::Bundle : ArchiveFormat::DataFile;
        const ArchiveLayout layout = archiveLayout(*archive.file(), format, loaded.recordsRead);
        const RemovePartialOnSignal removePartial;
        if (line.inPlace) {
            const platform::Handle& read = archive.file()->handle();
            const std::string target = inPlaceTarget(line.archive, read);
            refuseOtherNames(line.archive, read);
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
