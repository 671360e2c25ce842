#pragma once

#include <ostream>

namespace tarnvik::cli {

struct CommandLine;
class Progress;

// extract: writes the selected files (with no PATH, every file) below the
// output folder with the library's engine, answering for the user, who is
// never asked: a file in the way is kept and its entry skipped unless
// --overwrite says to replace it. Every entry that is renamed or not written,
// and every PATH that matches nothing, is reported through `progress`; with
// -v each file's path goes to `out` once it is written. While it runs,
// SIGINT and SIGTERM remove a partial file before they end the tool. Returns
// 0 when every file was written, 1 when one was not, a PATH matched nothing,
// the directory ends early or the output failed, 2 when the archive cannot be
// opened.
int extractArchive(const CommandLine& line, std::ostream& out, Progress& progress);

} // namespace tarnvik::cli
