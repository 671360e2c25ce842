/*
 * Turns the outcome of loading an archive and of printing results into an exit status, with each
 * shortfall reported through Progress before the status is returned.
 */
#include "ArchiveStatus.h"

#include "CommandLine.h"
#include "Progress.h"
#include "archive/Archive.h"
#include "archive/ArchiveError.h"

namespace tarnvik::cli {

int openArchive(const CommandLine& line, Archive& archive, Progress& progress) {
    LoadResult loaded;
    try {
        loaded = archive.Load(line.archive, line.kind);
    } catch (const ArchiveError& error) {
        progress.report(error.withReason());
        return CannotOpen;
    }
    return directoryStatus(loaded, progress);
}

int directoryStatus(const LoadResult& loaded, Progress& progress) {
    if (loaded.complete)
        return Success;
    progress.report("warning: the directory ends early: " + std::to_string(loaded.recordsRead) +
                    " of " + std::to_string(loaded.recordsExpected) + " records read");
    return Incomplete;
}

// The flush has to come before the test: buffered text can fail only once it is written out, so
// testing `out` first could miss a full disk.
int outputStatus(std::ostream& out, Progress& progress) {
    out.flush();
    if (out)
        return Success;
    progress.report("Stream write error");
    return Incomplete;
}

} // namespace tarnvik::cli
