#pragma once

#include "EntryTree.h"
#include "SourceBytes.h"

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace tarnvik {

class ArchiveFile;

// A folder laid out as an extraction of the whole archive writes it, held
// against the archive file by file: each entry's file is found under the
// name the extraction plan gives it (safe names, ~N names, shortened names),
// so a file extraction renamed maps back to its entry exactly.
struct FolderComparison {
    // An entry whose file holds other bytes: the file as it was compared,
    // which writeReplacedArchive puts back only as it was.
    struct Differing : SourceBytes {
        NodeId entry = NoNode;
        std::string file;  // the compared folder's path, "/", the names below it
        std::string below; // the names below the folder alone
    };

    // The folder as it was named, without a "/" at the end.
    std::string folder;
    // In tree order.
    std::vector<Differing> differing;
    // Entries whose file holds their bytes, in tree order.
    std::vector<NodeId> same;
    // Files below the folder that no entry is written as, as `file` above, in
    // the order of their names; a folder of no entry that cannot be read is
    // listed itself, ending in "/".
    std::vector<std::string> withoutEntry;
    // File entries with no file in the folder; they stay as they are.
    std::uint64_t withoutFile = 0;
};

// Told after each file compared, with the bytes of the entries compared so
// far; returns false to stop, which throws ComparisonCancelled.
using ComparisonProgress = std::function<bool(std::uint64_t filesDone, std::uint64_t bytesDone)>;

class ComparisonCancelled : public std::runtime_error {
public:
    ComparisonCancelled() : std::runtime_error("cancelled") {}
};

// Compares `folder` with the archive. Everything below the folder is reached
// through the descriptor of the folder above it, and each file is opened
// once and read through that one descriptor. A symbolic link is never
// followed: one where an entry goes is refused, as is a folder where a file
// goes, a file where a folder goes, and anything that is not a regular file
// where a file goes (a fifo is never opened). Throws ReplacementError for
// those and for a file of 4 GiB or more, and ArchiveError "Cannot open file
// <path>" or "Stream read error" for a folder or file that cannot be read;
// the archive's own entries that run past its end differ from any file.
FolderComparison compareWithFolder(const ArchiveFile& archive, const EntryTree& tree,
                                   const std::string& folder,
                                   const ComparisonProgress& progress = {});

} // namespace tarnvik
