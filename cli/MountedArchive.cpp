/*
 * Reads an archive's directory into a tree at construction, then answers from it what a read-only
 * file system asks: which entry a name means, its attributes and where its bytes lie. Names are
 * settled folder by folder: lookup calls nameEntries, which files the folder's children in one
 * hash table that all folders share. Naming fills the table under an exclusive lock and look-ups
 * read it under a shared one.
 */
#include "MountedArchive.h"

#include "archive/Archive.h"
#include "archive/ArchiveError.h"
#include "archive/BundleReader.h"
#include "archive/DataFileReader.h"
#include "archive/ExtractionPlan.h"
#include "archive/Windows1252.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <mutex>
#include <unistd.h>

namespace tarnvik::cli {

namespace {

// The folder goes into the starting value, so that one name found in many folders does not pile up
// in one run of slots.
std::uint64_t hashOf(NodeId folder, std::string_view name) {
    std::uint64_t hash = 0xcbf29ce484222325ull ^ folder;
    for (const char c : name)
        hash = (hash ^ static_cast<unsigned char>(c)) * 0x100000001b3ull;
    return hash ^ hash >> 29;
}

bool isAscii(std::string_view text) {
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

} // namespace

MountedArchive::MountedArchive(const std::string& path, ArchiveKind kind)
    : path_(std::filesystem::absolute(path).string()), file_(path), owner_(::getuid()),
      group_(::getgid()) {
    EntryTreeBuilder builder(fileNameWithoutFolder(path));
    loaded_ = kind == ArchiveKind::Bundle ? BundleReader(file_).readDirectory(builder)
                                          : DataFileReader(file_).readDirectory(builder);
    tree_ = std::move(builder).build();
    tree_.dropRecords();
    // Asked of the open descriptor, not of the path, so the size and times are those of the file
    // whose directory was just read.
    if (::fstat(descriptor(), &archiveStat_) != 0)
        throw ArchiveError::cannotOpen(path, {errno, std::generic_category()});
    const std::size_t nodes = tree().size();
    // A node takes at most one slot, so the table never fills: 100 nodes get 141 slots. The probes
    // below need an empty slot to stop at.
    named_.resize(nodes);
    // A quarter more slots than nodes keeps the runs short.
    slots_.assign(nodes + nodes / 4 + 16, NoNode);
}

std::size_t MountedArchive::slotOf(std::uint64_t hash) const {
    return static_cast<std::size_t>(hash % slots_.size());
}

void MountedArchive::nameEntries(NodeId folder) {
    {
        // This lock must be released before the exclusive one is asked for: a shared_mutex cannot
        // be upgraded, and the thread would wait for itself.
        const std::shared_lock reading(lock_);
        if (named_[folder])
            return;
    }
    const std::unique_lock naming(lock_);
    // Another thread may have named the folder between the two locks; going on would file its
    // entries twice.
    if (named_[folder])
        return;
    nameFolderEntries(tree(), folder, [&](NodeId child, std::string&& name, bool renamed) {
        std::size_t slot = slotOf(hashOf(folder, name));
        while (slots_[slot] != NoNode)
            slot = slot + 1 == slots_.size() ? 0 : slot + 1;
        slots_[slot] = child;
        if (renamed)
            renamed_.emplace(child, std::move(name));
    });
    named_[folder] = true;
}

// A renamed entry is found here only once nameEntries has run for its folder; until then its
// archive name comes back.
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
    // Comes before the shared lock, since naming may take the same lock alone.
    nameEntries(folder);
    const std::shared_lock reading(lock_);
    for (std::size_t slot = slotOf(hashOf(folder, name)); slots_[slot] != NoNode;
         slot = slot + 1 == slots_.size() ? 0 : slot + 1) {
        const NodeId candidate = slots_[slot];
        // Runs of several folders mix in the table, so an equal name counts only under the right
        // parent.
        if (tree().parent(candidate) != folder)
            continue;
        const auto found = renamed_.find(candidate);
        const std::string_view text = tree().text(candidate);
        if (found != renamed_.end() ? found->second == name
            : isAscii(text)         ? text == name
                                    : windows1252ToUtf8(text) == name)
            return candidate;
    }
    return NoNode;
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

// The file under the archive's name is still the one opened, of the same
// length and not written since: otherwise the locations mean nothing.
bool MountedArchive::stillTheArchive() const {
    return file_.unchangedAt(path_);
}

bool MountedArchive::runsPastTheEnd(NodeId file) const {
    const TEntryLocation* location = tree().location(file);
    return location && std::uint64_t{location->Offset} + location->Size >
                           static_cast<std::uint64_t>(archiveStat_.st_size);
}

MountedArchive::Range MountedArchive::readRange(NodeId file, std::uint64_t offset,
                                                std::size_t count) const {
    const TEntryLocation* location = tree().location(file);
    // No bytes and no error mean the end of the file, answered before the archive itself is
    // checked.
    if (!location || offset >= location->Size)
        return {};
    if (!stillTheArchive())
        return {0, 0, EIO};
    const std::uint64_t position = location->Offset + offset;
    const auto archiveSize = static_cast<std::uint64_t>(archiveStat_.st_size);
    if (position >= archiveSize)
        return {0, 0, EIO};
    // Clipped to the entry, then to the archive. With an entry of 500 bytes at 1000 in an archive
    // of 1300, 400 bytes asked for at offset 200 become 300, then 100 at position 1200; offset 300
    // has already given EIO.
    const std::uint64_t wanted = std::min<std::uint64_t>(count, location->Size - offset);
    return {position, static_cast<std::size_t>(std::min(wanted, archiveSize - position)), 0};
}

} // namespace tarnvik::cli
