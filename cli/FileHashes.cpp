/*
 * Runs the library's hashing over an archive, which hands the hashes to the callback, and
 * afterwards reports the failures it returned under their listed names; success means there were
 * none.
 */
#include "FileHashes.h"

#include "ListedPath.h"
#include "Progress.h"
#include "archive/Archive.h"
#include "archive/FileHashes.h"

namespace tarnvik::cli {

bool hashFiles(const Archive& archive, Progress& progress,
               const std::function<void(NodeId, const Sha256&)>& hashed) {
    const std::vector<HashFailure> failures =
        tarnvik::hashFiles(*archive.file(), archive.tree(), hashed);
    EntryNames names(archive.tree());
    for (const HashFailure& failure : failures)
        progress.report(names(failure.id) + ": no hash: " + failure.reason);
    return failures.empty();
}

} // namespace tarnvik::cli
