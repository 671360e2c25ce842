#pragma once

#include "FolderNameTable.h"
#include "archive/ArchiveFile.h"
#include "archive/ArchiveKind.h"
#include "archive/EntryTree.h"
#include "archive/LoadResult.h"

#include <cstdint>
#include <shared_mutex>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <unordered_map>
#include <vector>

namespace tarnvik::cli {

// An archive as a read-only file system sees it: the folders and files that
// `extract` of the whole archive writes, under the names the extraction plan
// gives them, each folder named the first time it is looked into, so that a
// mount is ready at once whatever the size of the archive. Node ids stand for
// inode numbers. Safe to use from several threads at once.
class MountedArchive {
public:
    // Throws ArchiveError "Cannot open file <path>".
    MountedArchive(const std::string& path, ArchiveKind kind);

    const LoadResult& loaded() const { return loaded_; }
    const EntryTree& tree() const { return tree_; }
    int descriptor() const { return static_cast<int>(file_.handle().native()); }

    // The entry of `folder` named `name` on disk, or NoNode.
    NodeId lookup(NodeId folder, std::string_view name);
    // The entry's name on disk.
    std::string name(NodeId node);
    // Makes sure the folder's entries have their names; then `name` of each
    // costs no more than a copy.
    void nameEntries(NodeId folder);

    // The file's attributes: 0444 files, 0555 folders, owned by whoever
    // mounted, all times the archive's modification time.
    struct stat attributes(NodeId node) const;

    // Whether the file's bytes run past the end of the archive.
    bool runsPastTheEnd(NodeId file) const;
    // Where the `count` bytes at `offset` in the file lie in the archive, or
    // the error to give: EIO where the archive is no longer the one mounted
    // (removed, replaced, shortened, written to, or changed in any way that
    // moves its change time) or where the entry runs past its end and the
    // range starts there. The range is clipped to the entry's end and to the
    // archive's.
    struct Range {
        std::uint64_t position = 0;
        std::size_t count = 0;
        int error = 0;
    };
    Range readRange(NodeId file, std::uint64_t offset, std::size_t count) const;

private:
    bool stillTheArchive() const;

    ArchiveFile file_;
    struct stat archiveStat_;
    LoadResult loaded_;
    EntryTree tree_;
    uid_t owner_;
    gid_t group_;

    // Guards what naming fills in: readers share it, naming a folder takes it
    // alone.
    mutable std::shared_mutex lock_;
    std::vector<bool> named_;
    // The names on disk that are not the archive name as UTF-8 (a handful in
    // a hostile archive, none in a game's).
    std::unordered_map<NodeId, std::string> renamed_;
    // (folder, name on disk) -> entry.
    FolderNameTable entries_;
};

} // namespace tarnvik::cli
