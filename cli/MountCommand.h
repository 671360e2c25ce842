#pragma once

namespace tarnvik::cli {

struct CommandLine;
class Progress;

// mount: shows the archive as a read-only file system at the mount point
// until it is unmounted. Returns 0 once unmounted (or, in the background,
// once mounted), 2 when the archive cannot be read or FUSE is missing.
int mountArchive(const CommandLine& line, Progress& progress);

} // namespace tarnvik::cli
