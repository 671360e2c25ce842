#pragma once

#include "archive/EntryTree.h"

#include <ostream>
#include <span>
#include <string>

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

} // namespace tarnvik::cli
