#pragma once

#include <ostream>

namespace tarnvik::cli {

struct CommandLine;
class Progress;

// find: prints the folders and files whose names match the pattern, in each
// archive given and in every archive below each folder given, archive by
// archive in the walk's order and each archive's in tree order. Returns 0
// when something matched, 1 when nothing did, 2 when an archive or folder
// could not be read (reported, and the search went on) or the output failed.
int findInArchives(const CommandLine& line, std::ostream& out, Progress& progress);

} // namespace tarnvik::cli
