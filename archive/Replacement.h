#pragma once

#include "ArchiveError.h"
#include "ArchiveKind.h"
#include "EntryTree.h"
#include "Platform.h"

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace tarnvik {

class ArchiveFile;
class ReplacementWriter;
struct FolderComparison;

// A replacement the archive cannot take; nothing has been written.
class ReplacementError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
    // "<path><rest>", of a file or folder on the disk.
    ReplacementError(const std::string& path, const std::string& rest)
        : std::runtime_error(path + rest), named_{0, path.size()} {}

    NamedPath namedPath() const { return named_; }

private:
    NamedPath named_;
};

// A write stopped because its progress said so; nothing is left behind.
class ReplacementCancelled : public std::runtime_error {
public:
    ReplacementCancelled() : std::runtime_error("cancelled") {}
};

// Told as the new archive is written: the bytes written so far of all it
// takes, the backup's included. Returns false to stop the write.
using ReplacementProgress = std::function<bool(std::uint64_t done, std::uint64_t total)>;

// A file entry (a node of the archive's tree) and the file whose bytes it is
// to hold.
struct EntryReplacement {
    NodeId entry = NoNode;
    std::string source;
};

// How the new archive is made from the old one: the old bytes, but for
// `pieces` (each within the old length, in order, none overlapping), then the
// `appended` contents at the end. A piece is either a new 32-bit field value
// or the bytes of a content.
struct ReplacementPlan {
    static constexpr std::size_t Field = SIZE_MAX;
    struct Piece {
        std::uint64_t position = 0;
        std::uint64_t length = 0;
        std::size_t content = Field; // an index into the contents, or Field
        std::uint32_t value = 0;     // the field's new value, little-endian
    };
    std::vector<Piece> pieces;
    std::vector<std::size_t> appended;
};

// Where the records and their fields lie, and what no entry's data may be
// written over.
struct ArchiveLayout {
    std::uint64_t directoryStart = 0;
    std::uint32_t recordSize = 0;
    std::uint32_t sizeField = 0;
    std::uint32_t offsetField = 0;
    // What the stored offset is counted from: a Bundle's DataBase + 24.
    std::uint32_t offsetBase = 0;
    // Header and directory, [begin, end).
    std::vector<std::pair<std::uint64_t, std::uint64_t>> reserved;
};

ArchiveLayout archiveLayout(const ArchiveFile& archive, ArchiveKind kind,
                            std::uint64_t recordsRead);

// Plans giving each `entries[i]` `sizes[i]` new bytes; `stored[i]` tells
// that those bytes are the ones the entry already holds at its offset (its
// own bytes, the start of them, or none at all). Such bytes stay where they
// are, unless a field the plan changes lies among them. Other new bytes that
// fit the entry's old space go there when that space lies in the file and
// holds no other entry's bytes nor the header or directory (an empty range
// holds nothing); the others go to the end. Throws ReplacementError when an
// entry would end beyond 4 GiB, where the 32-bit fields cannot reach.
ReplacementPlan planReplacement(const EntryTree& tree, const ArchiveLayout& layout,
                                std::uint64_t archiveSize, const std::vector<NodeId>& entries,
                                const std::vector<std::uint64_t>& sizes,
                                const std::vector<bool>& stored);

// Where the new archive goes.
struct ReplacementOutput {
    std::string path;
    // In the archive's place: the new file takes the archive's mode, and its
    // owner and group where the process may set them.
    bool inPlace = false;
    // Where the old archive is copied first (which must not exist), with its
    // access as for inPlace; none when empty.
    std::string backup;
};

// A new archive written whole in the folder of its name, which it takes only
// when published; let go of unpublished, it leaves nothing behind: neither
// the file, nor its backup, nor the folders made for it.
class [[nodiscard]] ReplacedArchive {
public:
    ReplacedArchive(ReplacedArchive&& other) noexcept;
    ReplacedArchive& operator=(ReplacedArchive&&) = delete;
    ~ReplacedArchive();

    // Flushes the new file (and the backup) to the disk, names the backup,
    // gives the new file its name, replacing what is there, and flushes the
    // folder; an interruption waits while the two are named. Windows renames
    // over no file held open: an archive replaced in place is closed first.
    // Throws ArchiveError "Cannot create file <output>" or "Stream write
    // error".
    void publish();

private:
    friend class ReplacementWriter;
    ReplacedArchive(const std::string& output, platform::NewFileAccess access);

    // Folders made for the output, deepest first: removed again (those still
    // empty) unless the output is published.
    struct MadeFolders {
        std::vector<std::filesystem::path> paths;

        MadeFolders() = default;
        MadeFolders(MadeFolders&& other) noexcept;
        MadeFolders& operator=(MadeFolders&&) = delete;
        ~MadeFolders();
    };

    MadeFolders madeFolders_;
    platform::Handle folder_;
    platform::NewFile file_;
    platform::NewFile backup_;
    std::string output_;
    std::string backupPath_;
};

// Writes `archive` with the replacements as the new file `output.path`, to
// be published (replacing one that is there, never `archive` itself; never a
// device, fifo or socket). Each file is read through first (SourceReader),
// and copied only as it was then: one that has changed since is refused with
// ReplacementError "<file> changed since it was read; nothing written".
// Throws ReplacementError or ArchiveError; nothing is left behind on an
// error. Throws ReplacementCancelled when `progress` says to stop.
ReplacedArchive writeReplacedArchive(const ArchiveFile& archive, const EntryTree& tree,
                                     const ArchiveLayout& layout,
                                     const std::vector<EntryReplacement>& replacements,
                                     const ReplacementOutput& output,
                                     const ReplacementProgress& progress = {});

// The same with the files of `comparison` that differ from their entries,
// each with the bytes it held when it was compared, and only those: a file
// is opened again as the comparison opened it, below the folder's own
// descriptor and never through a link, and taken only while it is the same
// file with the same size and change time; the bytes copied are hashed and
// must be the ones compared. Otherwise it is refused with ReplacementError
// "<file> changed since it was compared; nothing written".
ReplacedArchive writeReplacedArchive(const ArchiveFile& archive, const EntryTree& tree,
                                     const ArchiveLayout& layout,
                                     const FolderComparison& comparison,
                                     const ReplacementOutput& output,
                                     const ReplacementProgress& progress = {});

} // namespace tarnvik
