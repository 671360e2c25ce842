#pragma once

#include "ArchiveKind.h"
#include "EntryTree.h"
#include "LoadResult.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace tarnvik {

class ArchiveFile;

// Told when the long part of a load, the directory read, begins and ends.
class BusyNotifier {
public:
    virtual ~BusyNotifier() = default;
    virtual void beginBusy() = 0;
    virtual void endBusy() = 0;
};

// The one archive that is open and the tree of its entries. A load takes
// the previous archive's place only once it has read the whole directory,
// so a failed load leaves the previous archive open as it was; the tree is
// empty whenever no archive is open, so no location of a closed archive is
// ever at hand.
class Archive {
public:
    Archive();
    ~Archive();
    Archive(const Archive&) = delete;
    Archive& operator=(const Archive&) = delete;
    // Takes the place of this archive, leaving `other` with none open.
    Archive& operator=(Archive&& other) noexcept;

    // Each throws ArchiveError "Cannot open file <fileName>"; a directory
    // that ends early is reported in the result, not thrown. Load reads the
    // archive as `kind`, through the one of the other two for it.
    LoadResult LoadBundle(const std::string& fileName, BusyNotifier* busy = nullptr);
    LoadResult LoadDataFile(const std::string& fileName, BusyNotifier* busy = nullptr);
    LoadResult Load(const std::string& fileName, ArchiveKind kind, BusyNotifier* busy = nullptr);

    // Copies the entry's stored bytes into a new file `fileName`, replacing
    // one that exists (never the archive itself). Throws ArchiveError, with
    // the system's reason where it gave one: "Cannot create file <fileName>",
    // "Stream read error" (the location runs past the end of the archive, or
    // no archive is open) or "Stream write error". After a read or write
    // error the output file holds the whole chunks copied before it.
    void ExtractEntry(const TEntryLocation& location, const std::string& fileName) const;

    // Reads up to `count` bytes of the entry, from `offset` within it, into
    // `buffer`: at most ReadEntryLimit bytes and never past the entry's end.
    // Returns the number read. Throws ArchiveError "Stream read error" (the
    // range runs past the end of the archive, or no archive is open).
    std::size_t readEntry(const TEntryLocation& location, std::uint32_t offset, std::size_t count,
                          void* buffer) const;

    void close();
    bool isOpen() const { return FArchive != nullptr; }
    // Whether the open archive is still the file that was read, as its path
    // names it now (ArchiveFile::unchangedAt): otherwise the locations of
    // the tree point at other bytes, and nothing is to be read by them.
    // False when none is open.
    bool unchangedOnDisk() const;
    // The open archive file; null when none is open.
    const ArchiveFile* file() const { return FArchive.get(); }
    // The same, for work that may outlive the archive being open here (a
    // hash running beside the window): the file stays open until it ends.
    std::shared_ptr<const ArchiveFile> sharedFile() const { return FArchive; }
    const EntryTree& tree() const { return tree_; }
    // How the open archive was read, for writing it anew: its kind, and how
    // far its directory went.
    ArchiveKind kind() const { return kind_; }
    const LoadResult& loaded() const { return loaded_; }

private:
    template <class Reader>
    LoadResult loadWith(const std::string& fileName, ArchiveKind kind, BusyNotifier* busy);

    std::shared_ptr<const ArchiveFile> FArchive;
    EntryTree tree_;
    ArchiveKind kind_ = ArchiveKind::Bundle;
    LoadResult loaded_;
};

// The file name without its folder: what follows the last "/", "\" or ":".
std::string_view fileNameWithoutFolder(std::string_view path);

} // namespace tarnvik
