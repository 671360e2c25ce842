#pragma once

#include "archive/ArchiveKind.h"
#include "archive/PathSelection.h"

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace tarnvik::cli {

enum class Command { Help, Version, List, Extract, Diff, Replace, Find, Mount };

// PATH=FILE of replace: the entry PATH, or its `occurrence`th file where
// "PATH#N" gave one (from 1), is to hold the bytes of `file`.
struct ReplacementArgument {
    EntryPath path;
    std::uint32_t occurrence = 0; // none given
    std::string file;
};

// What the user asked for, checked: a list or extract command always has an
// archive and its kind.
struct CommandLine {
    Command command = Command::Help;
    ArchiveKind kind = ArchiveKind::Bundle;
    bool json = false;
    bool hash = false;
    std::string outputDir = ".";
    bool overwrite = false;
    // extract: each file's path on stdout as it is written.
    bool verbose = false;
    std::string archive;
    std::vector<PathChoice> paths;
    // diff: the second archive and its kind; `archive` is the first.
    std::string newArchive;
    ArchiveKind newKind = ArchiveKind::Bundle;
    // replace: where to write, or in place with or without a backup.
    std::string outputFile;
    bool inPlace = false;
    bool backup = true;
    std::vector<ReplacementArgument> replacements;
    // replace --from: the folder laid out as an extraction of the whole
    // archive, whose differing files go back; with --dry-run only reported.
    std::string fromFolder;
    bool dryRun = false;
    // find: what to look for and where (archives and folders); the kind only
    // where --kind gave one, as the names of the archives decide otherwise.
    std::string pattern;
    std::vector<std::string> searched;
    std::optional<ArchiveKind> givenKind;
    // mount: the archive goes to `mountPoint`; -f keeps it in the foreground.
    std::string mountPoint;
    bool foreground = false;
};

// A command line that asks for nothing this tool does; the message says why.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// `args` are the arguments after the program name. Throws UsageError.
CommandLine parseCommandLine(const std::vector<std::string>& args);

std::string_view helpText();

} // namespace tarnvik::cli
