#pragma once

#include "OutputBuffer.h"
#include "archive/EntryTree.h"

#include <cstdint>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tarnvik::cli {

// The readable listing: a heading, then one line per folder and file in tree
// order (size in decimal, offset as eight upper-case hexadecimal digits, the
// path inside the archive; folders without size and offset, their path ending
// in "/"), then the numbers of files and folders and the bytes the files hold.
// Names show "\" as "\\" and "/" as \x2F, so a path reads back to one entry;
// a path longer than a line shows "\[N]/" for its N leading folders.
// With `hashes` (one per node, by id; empty where there is none) a SHA-256
// column stands between offset and path.
void writeTextListing(const EntryTree& tree, std::ostream& out,
                      std::span<const std::string> hashes = {});

// The same listing made one entry at a time, the entries given in the
// tree's pre-order with their depth (1 at the top): a listing without a tree.
class TextListing {
public:
    TextListing(std::ostream& out, bool hashed);

    // `location` is null for a folder; `hash` is empty where there is none.
    void entry(std::uint32_t depth, std::string_view name, const TEntryLocation* location,
               std::string_view hash = {});
    void finish();

private:
    OutputBuffer buffer_;
    bool hashed_;
    std::uint64_t files_ = 0;
    std::uint64_t folders_ = 0;
    std::uint64_t bytes_ = 0;
    // The path of the folder at each depth is a prefix of `path_`.
    std::string path_;
    std::vector<std::size_t> folderPathLength_{0};
};

} // namespace tarnvik::cli
