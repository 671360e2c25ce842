#pragma once

#include <ostream>

namespace tarnvik::cli {

struct CommandLine;
class Progress;

// replace: writes the archive with the named entries holding the bytes of
// the given files, to -o OUT or in the archive's place. Refuses, writing
// nothing, a PATH that names a folder, nothing or several files, an archive
// whose directory ends early, and new bytes the 32-bit fields cannot reach.
// With --from, the entries are those whose files in the folder differ, and
// the report goes to `out`. Returns 0 when written (or reported, for
// --dry-run), 1 when refused, 2 when the archive cannot be read.
int replaceEntries(const CommandLine& line, std::ostream& out, Progress& progress);

} // namespace tarnvik::cli
