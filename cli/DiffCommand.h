#pragma once

#include <ostream>

namespace tarnvik::cli {

struct CommandLine;
class Progress;

// diff OLD NEW: prints the files only in OLD, only in NEW, changed (another
// size or SHA-256 under one path) and moved (the same bytes under another
// path), as a table or JSON Lines. The entries of a path held by several are
// paired in order of occurrence, the second shown as PATH#2. Returns 0 when
// the archives hold the same files with the same bytes, 1 when they differ,
// 2 when an archive cannot be read whole.
int diffArchives(const CommandLine& line, std::ostream& out, Progress& progress);

} // namespace tarnvik::cli
