#pragma once

#include <ostream>

namespace tarnvik::cli {

struct CommandLine;
class Progress;

// list: prints every folder and file of the archive in tree order, as text
// (TextListing) or JSON Lines (JsonListing), with --hash each file's SHA-256
// beside it. Hashing is an option of list rather than a command of its own:
// it adds a column to the same listing. Returns 0 when listed whole, 1 when
// the directory ends early, a file could not be hashed or the output failed,
// 2 when the archive cannot be opened.
int listArchive(const CommandLine& line, std::ostream& out, Progress& progress);

} // namespace tarnvik::cli
