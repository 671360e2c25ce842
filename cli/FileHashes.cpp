#include "FileHashes.h"

#include "ListedPath.h"
#include "Progress.h"
#include "archive/Archive.h"
#include "archive/ArchiveError.h"
#include "archive/EntryHash.h"

namespace tarnvik::cli {

std::vector<std::string> hashFiles(const Archive& archive, Progress& progress, bool& allHashed) {
    const EntryTree& tree = archive.tree();
    std::vector<std::string> hashes(tree.size());
    allHashed = true;
    for (NodeId id = 0; id < tree.size(); ++id) {
        const TEntryLocation* location = tree.location(id);
        if (!location)
            continue;
        try {
            hashes[id] = toHex(hashEntry(*archive.file(), *location));
        } catch (const ArchiveError& error) {
            if (error.kind() != ArchiveError::Kind::Read)
                throw;
            progress.report(listedPath(tree, id) + ": no hash: " +
                            (error.reason() ? error.withReason()
                                            : "the entry runs past the end of the archive"));
            allHashed = false;
        }
    }
    return hashes;
}

} // namespace tarnvik::cli
