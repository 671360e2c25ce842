#include "FileHashes.h"

#include "ArchiveError.h"
#include "EntryHash.h"

#include <algorithm>
#include <optional>

namespace tarnvik {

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

// The bytes hashed: each range once.
std::uint64_t bytesToHash(const std::vector<StoredFile>& files) {
    std::uint64_t total = 0;
    std::optional<std::uint64_t> range;
    for (const StoredFile& file : files) {
        if (file.range != range)
            total += static_cast<std::uint32_t>(file.range);
        range = file.range;
    }
    return total;
}

} // namespace

// Many records may share one range of bytes (4,096 sharing 4 MiB were seen),
// so each range is hashed once, for all the files it holds.
std::vector<HashFailure> hashFiles(const ArchiveFile& file, const EntryTree& tree,
                                   const std::function<void(NodeId, const Sha256&)>& hashed,
                                   const HashingProgress& progress) {
    const std::vector<StoredFile> files = filesByRange(tree);
    const std::uint64_t total = progress ? bytesToHash(files) : 0;
    std::uint64_t done = 0;
    EntryHasher hasher;
    std::vector<HashFailure> failures;
    std::optional<std::uint64_t> range;
    Sha256 hash{};
    std::string failure;
    for (const StoredFile& stored : files) {
        if (stored.range != range) {
            if (progress && !progress(done, total))
                throw HashCancelled();
            range = stored.range;
            failure.clear();
            try {
                hash = hasher.hash(file, *tree.location(stored.id));
            } catch (const ArchiveError& error) {
                if (error.kind() != ArchiveError::Kind::Read)
                    throw;
                failure = error.reason() ? error.withReason()
                                         : "the entry runs past the end of the archive";
            }
            done += static_cast<std::uint32_t>(stored.range);
        }
        if (failure.empty())
            hashed(stored.id, hash);
        else
            failures.push_back({stored.id, failure});
    }
    std::sort(failures.begin(), failures.end());
    return failures;
}

} // namespace tarnvik
