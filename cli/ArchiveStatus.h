#pragma once

#include <ostream>

namespace tarnvik {
class Archive;
struct LoadResult;
} // namespace tarnvik

namespace tarnvik::cli {

struct CommandLine;
class Progress;

// How list and extract end: 0 success; 1 an entry was skipped or failed, a
// PATH matched nothing, the directory ends early or the output failed; 2 the
// archive cannot be opened.
enum ArchiveStatus { Success = 0, Incomplete = 1, CannotOpen = 2 };

// Reads ARCHIVE into `archive` as its kind: CannotOpen, with the reason
// reported, when it cannot be opened, otherwise its directoryStatus.
int openArchive(const CommandLine& line, Archive& archive, Progress& progress);

// Incomplete, with a warning, when the directory ends early: the records
// read before the end are used all the same.
int directoryStatus(const LoadResult& loaded, Progress& progress);

// Flushes what the command printed: Incomplete, reported as "Stream write
// error", when the stream failed.
int outputStatus(std::ostream& out, Progress& progress);

} // namespace tarnvik::cli
