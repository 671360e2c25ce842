#include "FileHashes.h"

#include "ListedPath.h"
#include "Progress.h"
#include "archive/Archive.h"
#include "archive/ArchiveError.h"
#include "archive/EntryHash.h"

#include <algorithm>
#include <optional>

namespace tarnvik::cli {

namespace {

struct StoredFile {
    std::uint64_t range; // offset, then size: files of one range come together
    NodeId id;

    friend auto operator<=>(const StoredFile&, const StoredFile&) = default;
};

// The archive's files in order of where their bytes lie.
std::vector<StoredFile> filesByRange(const EntryTree& tree) {
    std::vector<StoredFile> files;
    for (NodeId id = 0; id < tree.size(); ++id)
        if (const TEntryLocation* location = tree.location(id))
            files.push_back({std::uint64_t{location->Offset} << 32 | location->Size, id});
    if (!std::is_sorted(files.begin(), files.end()))
        std::sort(files.begin(), files.end());
    return files;
}

} // namespace

// Many records may share one range of bytes (4,096 sharing 4 MiB were seen),
// so each range is hashed once, for all the files it holds.
bool hashFiles(const Archive& archive, Progress& progress,
               const std::function<void(NodeId, const Sha256&)>& hashed) {
    const EntryTree& tree = archive.tree();
    EntryHasher hasher;
    std::vector<std::pair<NodeId, std::string>> failures;
    std::optional<std::uint64_t> range;
    Sha256 hash{};
    std::string failure;
    for (const StoredFile& file : filesByRange(tree)) {
        if (file.range != range) {
            range = file.range;
            failure.clear();
            try {
                hash = hasher.hash(*archive.file(), *tree.location(file.id));
            } catch (const ArchiveError& error) {
                if (error.kind() != ArchiveError::Kind::Read)
                    throw;
                failure = error.reason() ? error.withReason()
                                         : "the entry runs past the end of the archive";
            }
        }
        if (failure.empty())
            hashed(file.id, hash);
        else
            failures.emplace_back(file.id, failure);
    }
    std::sort(failures.begin(), failures.end());
    EntryNames names(tree);
    for (const auto& [id, reason] : failures)
        progress.report(names(id) + ": no hash: " + reason);
    return failures.empty();
}

} // namespace tarnvik::cli
