#include "FileHashes.h"

#include "ListedPath.h"
#include "Progress.h"
#include "archive/Archive.h"
#include "archive/ArchiveError.h"
#include "archive/EntryHash.h"

namespace tarnvik::cli {

bool hashFiles(const Archive& archive, Progress& progress,
               const std::function<void(NodeId, const Sha256&)>& hashed) {
    const EntryTree& tree = archive.tree();
    EntryHasher hasher;
    bool allHashed = true;
    for (NodeId id = 0; id < tree.size(); ++id) {
        const TEntryLocation* location = tree.location(id);
        if (!location)
            continue;
        try {
            hashed(id, hasher.hash(*archive.file(), *location));
        } catch (const ArchiveError& error) {
            if (error.kind() != ArchiveError::Kind::Read)
                throw;
            progress.report(listedPath(tree, id) + ": no hash: " +
                            (error.reason() ? error.withReason()
                                            : "the entry runs past the end of the archive"));
            allHashed = false;
        }
    }
    return allHashed;
}

} // namespace tarnvik::cli
