#include "MountedArchive.h"

#include "archive/Archive.h"
#include "archive/ArchiveError.h"
#include "archive/BundleReader.h"
#include "archive/DataFileReader.h"
#include "archive/ExtractionPlan.h"
#include "archive/Windows1252.h"

#include <algorithm>
#include <cerrno>
#include <mutex>
#include <unistd.h>

namespace tarnvik::cli {

namespace {

bool isAscii(std::string_view text) {
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

bool sameTime(const timespec& a, const timespec& b) {
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

// Taken before the directory is read, so that a change while it is read
// shows as one later.
struct stat statusOf(const ArchiveFile& file) {
    struct stat status {};
    if (::fstat(static_cast<int>(file.handle().native()), &status) != 0)
        throw ArchiveError::cannotOpen(file.path(), {errno, std::generic_category()});
    return status;
}

// Without its record numbers, which only writing needs.
EntryTree treeOf(const ArchiveFile& file, ArchiveKind kind, LoadResult& loaded) {
    EntryTreeBuilder builder(fileNameWithoutFolder(file.path()));
    loaded = kind == ArchiveKind::Bundle ? BundleReader(file).readDirectory(builder)
                                         : DataFileReader(file).readDirectory(builder);
    EntryTree tree = std::move(builder).build();
    tree.dropRecords();
    return tree;
}

} // namespace

MountedArchive::MountedArchive(const std::string& path, ArchiveKind kind)
    : file_(path), archiveStat_(statusOf(file_)), tree_(treeOf(file_, kind, loaded_)),
      owner_(::getuid()), group_(::getgid()), named_(tree_.size()), entries_(tree_.size()) {}

void MountedArchive::nameEntries(NodeId folder) {
    {
        const std::shared_lock reading(lock_);
        if (named_[folder])
            return;
    }
    const std::unique_lock naming(lock_);
    if (named_[folder])
        return;
    nameFolderEntries(tree(), folder, [&](NodeId child, std::string&& name, bool renamed) {
        entries_.insert(folder, name, child);
        if (renamed)
            renamed_.emplace(child, std::move(name));
    });
    named_[folder] = true;
}

std::string MountedArchive::name(NodeId node) {
    const std::string_view text = tree().text(node);
    {
        const std::shared_lock reading(lock_);
        if (const auto found = renamed_.find(node); found != renamed_.end())
            return found->second;
    }
    return isAscii(text) ? std::string(text) : windows1252ToUtf8(text);
}

NodeId MountedArchive::lookup(NodeId folder, std::string_view name) {
    if (tree().kind(folder) == ekFile)
        return NoNode;
    nameEntries(folder);
    const std::shared_lock reading(lock_);
    return entries_.find(folder, name, [&](NodeId candidate) {
        if (tree().parent(candidate) != folder)
            return false;
        const auto found = renamed_.find(candidate);
        const std::string_view text = tree().text(candidate);
        return found != renamed_.end() ? found->second == name
               : isAscii(text)         ? text == name
                                       : windows1252ToUtf8(text) == name;
    });
}

struct stat MountedArchive::attributes(NodeId node) const {
    struct stat attributes {};
    attributes.st_ino = node + 1;
    attributes.st_uid = owner_;
    attributes.st_gid = group_;
    attributes.st_atim = archiveStat_.st_mtim;
    attributes.st_mtim = archiveStat_.st_mtim;
    attributes.st_ctim = archiveStat_.st_mtim;
    attributes.st_blksize = 1 << 17;
    if (const TEntryLocation* location = tree().location(node)) {
        attributes.st_mode = S_IFREG | 0444;
        attributes.st_nlink = 1;
        attributes.st_size = location->Size;
        attributes.st_blocks = (attributes.st_size + 511) / 512;
    } else {
        // 1, not 2 + subfolders: tools such as find then count no links.
        attributes.st_mode = S_IFDIR | 0555;
        attributes.st_nlink = 1;
    }
    return attributes;
}

// The file opened is still the archive mounted: it has a name (neither
// removed nor replaced), the same length, and neither its bytes nor its
// status have changed since. Its change time moves on with any write, even
// one that puts the modification time back. Only the descriptor is asked: a
// path could lead into this very mount, whose requests would then wait on
// each other.
bool MountedArchive::stillTheArchive() const {
    struct stat now {};
    return ::fstat(descriptor(), &now) == 0 && now.st_nlink > 0 &&
           now.st_size == archiveStat_.st_size && sameTime(now.st_mtim, archiveStat_.st_mtim) &&
           sameTime(now.st_ctim, archiveStat_.st_ctim);
}

bool MountedArchive::runsPastTheEnd(NodeId file) const {
    const TEntryLocation* location = tree().location(file);
    return location && std::uint64_t{location->Offset} + location->Size >
                           static_cast<std::uint64_t>(archiveStat_.st_size);
}

MountedArchive::Range MountedArchive::readRange(NodeId file, std::uint64_t offset,
                                                std::size_t count) const {
    const TEntryLocation* location = tree().location(file);
    if (!location || offset >= location->Size)
        return {};
    if (!stillTheArchive())
        return {0, 0, EIO};
    const std::uint64_t position = location->Offset + offset;
    const auto archiveSize = static_cast<std::uint64_t>(archiveStat_.st_size);
    if (position >= archiveSize)
        return {0, 0, EIO};
    const std::uint64_t wanted = std::min<std::uint64_t>(count, location->Size - offset);
    return {position, static_cast<std::size_t>(std::min(wanted, archiveSize - position)), 0};
}

} // namespace tarnvik::cli
