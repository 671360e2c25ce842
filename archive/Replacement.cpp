#include "Replacement.h"

#include "ArchiveError.h"
#include "ArchiveFile.h"
#include "Bytes.h"
#include "Platform.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <memory>
#include <utility>

namespace tarnvik {

namespace {

constexpr std::uint64_t FieldLimit = std::uint64_t{1} << 32;
constexpr std::size_t CopyBufferSize = 1 << 18;
// The most the kernel copies between two reports of progress.
constexpr std::size_t ProgressStep = 16 << 20;

// An empty range overlaps nothing: an empty entry inside another's data or
// past the end of the file shares no byte with anything.
bool overlaps(std::uint64_t begin, std::uint64_t end, std::uint64_t otherBegin,
              std::uint64_t otherEnd) {
    return begin < end && otherBegin < otherEnd && begin < otherEnd && otherBegin < end;
}

// Non-empty byte ranges, each of its own owner, that answer whether a range
// overlaps one of another owner in logarithmic time: a replacement of every
// entry of the largest archive asks once for each.
class Ranges {
public:
    static constexpr std::size_t NoOwner = SIZE_MAX;

    void add(std::uint64_t begin, std::uint64_t end, std::size_t owner) {
        if (begin < end)
            ranges_.push_back({begin, end, owner});
    }

    // Sorts by beginning and notes, for each prefix, the two furthest ends of
    // different owners: the furthest of an owner other than the asker's is
    // one of them.
    void seal() {
        std::sort(ranges_.begin(), ranges_.end(),
                  [](const Range& a, const Range& b) { return a.begin < b.begin; });
        reach_.clear();
        Reach reach;
        for (const Range& range : ranges_) {
            if (range.end > reach.furthest) {
                reach.second = reach.furthest;
                reach.furthest = range.end;
                reach.owner = range.owner;
            } else if (range.end > reach.second) {
                reach.second = range.end;
            }
            reach_.push_back(reach);
        }
    }

    bool overlapsOther(std::uint64_t begin, std::uint64_t end, std::size_t owner) const {
        if (begin >= end)
            return false;
        const auto before = std::lower_bound(
            ranges_.begin(), ranges_.end(), end,
            [](const Range& range, std::uint64_t value) { return range.begin < value; });
        if (before == ranges_.begin())
            return false;
        const Reach& reach = reach_[static_cast<std::size_t>(before - ranges_.begin()) - 1];
        return (reach.owner == owner ? reach.second : reach.furthest) > begin;
    }

private:
    struct Range {
        std::uint64_t begin;
        std::uint64_t end;
        std::size_t owner;
    };
    struct Reach {
        std::uint64_t furthest = 0;
        std::size_t owner = NoOwner;
        std::uint64_t second = 0;
    };

    std::vector<Range> ranges_;
    std::vector<Reach> reach_;
};

// Every file entry's bytes, each owned by its node.
Ranges entryRanges(const EntryTree& tree) {
    Ranges ranges;
    for (NodeId id = 0; id < tree.size(); ++id)
        if (const TEntryLocation* location = tree.location(id))
            ranges.add(location->Offset, std::uint64_t{location->Offset} + location->Size, id);
    ranges.seal();
    return ranges;
}

// Whether the entry's old space can take new bytes without touching any
// other entry's bytes, the header or the directory.
bool spaceIsOwn(const EntryTree& tree, const ArchiveLayout& layout, const Ranges& entries,
                std::uint64_t archiveSize, NodeId entry) {
    const TEntryLocation& location = *tree.location(entry);
    const std::uint64_t begin = location.Offset;
    const std::uint64_t end = begin + location.Size;
    if (end > archiveSize)
        return false;
    for (const auto& [reservedBegin, reservedEnd] : layout.reserved)
        if (overlaps(begin, end, reservedBegin, reservedEnd))
            return false;
    return !entries.overlapsOther(begin, end, entry);
}

// The name of a file in its folder, where it is made.
std::string fileName(const std::string& path) {
    return platform::utf8FromPath(platform::pathFromUtf8(path).filename());
}

std::uint64_t recordPosition(const EntryTree& tree, const ArchiveLayout& layout, NodeId entry) {
    return layout.directoryStart + std::uint64_t{tree.record(entry)} * layout.recordSize;
}

// Refuses to put a file where a device, fifo or socket is: a rename would
// replace, say, /dev/null.
void refuseSpecial(const platform::Handle& folder, const std::string& path) {
    platform::FileIdentity identity;
    bool special = false;
    if (!platform::identifyAt(folder, fileName(path), identity, special) && special)
        throw ArchiveError::cannotCreate(path, ExtractionErrc::NotARegularFile);
}

// The folders of `folder` that do not exist yet, deepest first.
std::vector<std::filesystem::path> missingFolders(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> missing;
    std::error_code error;
    for (std::filesystem::path path = folder;
         !path.empty() && !std::filesystem::exists(std::filesystem::symlink_status(path, error));
         path = path.parent_path()) {
        missing.push_back(path);
        if (path == path.parent_path())
            break;
    }
    return missing;
}

std::string recordName(NodeId entry) {
    return "entry " + std::to_string(entry);
}

// The bytes written so far, each step told to the progress, which may stop
// the write.
class Tally {
public:
    Tally(const ReplacementProgress& progress, std::uint64_t total)
        : progress_(progress), total_(total) {}

    void add(std::uint64_t bytes) {
        done_ += bytes;
        if (progress_ && !progress_(done_, total_))
            throw ReplacementCancelled();
    }

private:
    const ReplacementProgress& progress_;
    std::uint64_t total_;
    std::uint64_t done_ = 0;
};

// Copies `count` bytes of `from` at `position` to the end of `to`, by the
// kernel where it can. `readFailure` is what a short read means.
void copyRange(const platform::Handle& from, std::uint64_t position, std::uint64_t count,
               const platform::Handle& to, const ArchiveError& readFailure, Tally& tally) {
    std::uint64_t done = 0;
    while (done < count) {
        const std::size_t copied = platform::copyInKernel(
            from, position + done, to,
            static_cast<std::size_t>(std::min<std::uint64_t>(count - done, ProgressStep)));
        if (copied == 0)
            break;
        done += copied;
        tally.add(copied);
    }
    if (done == count)
        return;
    const std::unique_ptr<char[]> buffer(new char[CopyBufferSize]);
    while (done < count) {
        const auto chunk =
            static_cast<std::size_t>(std::min<std::uint64_t>(count - done, CopyBufferSize));
        std::error_code error;
        if (platform::readAt(from, position + done, buffer.get(), chunk, error) != chunk)
            throw error ? ArchiveError::readError(error) : readFailure;
        if (const std::error_code writeFailure = platform::writeAll(to, buffer.get(), chunk))
            throw ArchiveError::writeError(writeFailure);
        done += chunk;
        tally.add(chunk);
    }
}

// A file of new bytes, read through once to measure it and let go: a
// replacement of many entries would run out of descriptors holding them all.
struct Source {
    std::string path;
    platform::FileIdentity identity;
    std::uint64_t size = 0;
    // Whether these are the bytes the entry already holds at its offset.
    bool stored = true;
};

// Whether the `count` bytes at `done` of a new content are those `location`
// holds there in the archive.
bool holdsAlready(const ArchiveFile& archive, const TEntryLocation& location, std::uint64_t done,
                  const char* bytes, std::size_t count, char* buffer) {
    if (done + count > location.Size || location.Offset + done + count > archive.size())
        return false;
    std::error_code error;
    if (platform::readAt(archive.handle(), location.Offset + done, buffer, count, error) != count)
        throw ArchiveError::readError(error);
    return std::equal(bytes, bytes + count, buffer);
}

platform::Handle openSource(const std::string& path, platform::FileIdentity& identity) {
    std::error_code error;
    platform::Handle handle = platform::openForReading(platform::pathFromUtf8(path), error);
    std::uint64_t size = 0;
    if (!error)
        error = platform::identify(handle, identity, size);
    if (error)
        throw ArchiveError::cannotOpen(path, error);
    return handle;
}

// Opens the file of new bytes and reads it through: its size is what reading
// gives, not what the system says (a file of /proc says 0), up to the 4 GiB
// that no entry reaches past. `buffer` holds 2 * CopyBufferSize bytes.
Source readSource(const std::string& path, const ArchiveFile& archive,
                  const TEntryLocation* location, char* buffer) {
    Source source;
    source.path = path;
    const platform::Handle handle = openSource(path, source.identity);
    source.stored = location != nullptr;
    char* const stored = buffer + CopyBufferSize;
    while (source.size < FieldLimit) {
        std::error_code error;
        const std::size_t count =
            platform::readAt(handle, source.size, buffer, CopyBufferSize, error);
        if (error)
            throw ArchiveError::readError(error);
        if (count == 0)
            break;
        source.stored =
            source.stored && holdsAlready(archive, *location, source.size, buffer, count, stored);
        source.size += count;
    }
    return source;
}

// Copies the bytes measured, from the file measured: another file put under
// its name meanwhile is refused, and one that has shrunk is a short read.
void copySource(const Source& source, const platform::Handle& to, Tally& tally) {
    platform::FileIdentity identity;
    const platform::Handle handle = openSource(source.path, identity);
    if (identity != source.identity)
        throw ReplacementError(source.path + ": was replaced by another file while it was read");
    copyRange(handle, 0, source.size, to, ArchiveError::readError(), tally);
}

void writeField(const platform::Handle& to, std::uint32_t value) {
    const std::array<unsigned char, 4> bytes{
        static_cast<unsigned char>(value), static_cast<unsigned char>(value >> 8),
        static_cast<unsigned char>(value >> 16), static_cast<unsigned char>(value >> 24)};
    if (const std::error_code error = platform::writeAll(to, bytes.data(), bytes.size()))
        throw ArchiveError::writeError(error);
}

} // namespace

ArchiveLayout archiveLayout(const ArchiveFile& archive, ArchiveFormat format,
                            std::uint64_t recordsRead) {
    ArchiveLayout layout;
    if (format == ArchiveFormat::Bundle) {
        std::array<unsigned char, 28> header{};
        archive.readAt(0, header.data(), header.size());
        layout.directoryStart = 65586;
        layout.recordSize = 252;
        layout.sizeField = 200;
        layout.offsetField = 204;
        layout.offsetBase = readBe32(&header[12]) + 24;
        layout.reserved = {{0, layout.directoryStart + recordsRead * layout.recordSize}};
        return layout;
    }
    std::array<unsigned char, 8> header{};
    archive.readAt(0, header.data(), header.size());
    layout.directoryStart = readLe32(&header[0]);
    layout.recordSize = 32;
    layout.offsetField = 0;
    layout.sizeField = 4;
    layout.reserved = {
        {0, header.size()},
        {layout.directoryStart, layout.directoryStart + recordsRead * layout.recordSize}};
    return layout;
}

ReplacementPlan planReplacement(const EntryTree& tree, const ArchiveLayout& layout,
                                std::uint64_t archiveSize, const std::vector<NodeId>& entries,
                                const std::vector<std::uint64_t>& sizes,
                                const std::vector<bool>& stored) {
    enum class Place { Kept, Over, AtEnd };
    const Ranges entryBytes = entryRanges(tree);
    std::vector<bool> named(tree.size());
    std::vector<Place> places;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const NodeId entry = entries[i];
        const TEntryLocation* location = tree.location(entry);
        if (!location || tree.record(entry) == NoRecord)
            throw ReplacementError(recordName(entry) + " is not a file");
        if (named[entry])
            throw ReplacementError(recordName(entry) + " is named twice");
        named[entry] = true;
        places.push_back(stored[i] ? Place::Kept
                         : sizes[i] <= location->Size &&
                                 spaceIsOwn(tree, layout, entryBytes, archiveSize, entry)
                             ? Place::Over
                             : Place::AtEnd);
    }
    // Bytes kept where they are must hold no field the plan changes. Those that
    // do go to the end, which changes their offset field in turn.
    const auto changedFields = [&] {
        Ranges fields;
        for (std::size_t i = 0; i < entries.size(); ++i) {
            const std::uint64_t record = recordPosition(tree, layout, entries[i]);
            if (sizes[i] != tree.location(entries[i])->Size)
                fields.add(record + layout.sizeField, record + layout.sizeField + 4, 2 * i);
            if (places[i] == Place::AtEnd)
                fields.add(record + layout.offsetField, record + layout.offsetField + 4, 2 * i + 1);
        }
        fields.seal();
        return fields;
    };
    for (bool moved = true; moved;) {
        moved = false;
        const Ranges fields = changedFields();
        for (std::size_t i = 0; i < entries.size(); ++i) {
            const std::uint64_t begin = tree.location(entries[i])->Offset;
            if (places[i] == Place::Kept &&
                fields.overlapsOther(begin, begin + sizes[i], Ranges::NoOwner)) {
                places[i] = Place::AtEnd;
                moved = true;
            }
        }
    }

    ReplacementPlan plan;
    std::uint64_t end = archiveSize;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const std::uint64_t size = sizes[i];
        const std::uint64_t record = recordPosition(tree, layout, entries[i]);
        if (places[i] == Place::Over) {
            plan.pieces.push_back({tree.location(entries[i])->Offset, size, i});
        } else if (places[i] == Place::AtEnd) {
            if (end + size > FieldLimit)
                throw ReplacementError("the new bytes would end beyond 4 GiB, where the "
                                       "archive's 32-bit offsets cannot reach");
            plan.pieces.push_back({record + layout.offsetField, 4, ReplacementPlan::Field,
                                   static_cast<std::uint32_t>(end - layout.offsetBase)});
            plan.appended.push_back(i);
            end += size;
        }
        plan.pieces.push_back({record + layout.sizeField, 4, ReplacementPlan::Field,
                               static_cast<std::uint32_t>(size)});
    }
    std::sort(plan.pieces.begin(), plan.pieces.end(),
              [](const auto& a, const auto& b) { return a.position < b.position; });
    return plan;
}

ReplacedArchive::MadeFolders::MadeFolders(MadeFolders&& other) noexcept
    : paths(std::exchange(other.paths, {})) {}

ReplacedArchive::MadeFolders::~MadeFolders() {
    for (const std::filesystem::path& path : paths) {
        std::error_code error;
        if (!std::filesystem::remove(path, error))
            break;
    }
}

ReplacedArchive::ReplacedArchive(const std::string& output, platform::NewFileAccess access)
    : output_(output) {
    const std::filesystem::path outputPath = platform::pathFromUtf8(output);
    const std::filesystem::path name = outputPath.filename();
    if (name.empty() || name == "." || name == "..")
        throw ArchiveError::cannotCreate(output, std::make_error_code(std::errc::is_a_directory));
    const std::filesystem::path folder =
        outputPath.has_parent_path() ? outputPath.parent_path() : ".";
    madeFolders_.paths = missingFolders(folder);
    std::error_code error;
    folder_ = platform::openOutputFolder(folder, error);
    if (error)
        throw ArchiveError::cannotCreate(output, error);
    refuseSpecial(folder_, output);
    file_ = platform::createNewFile(folder_, error, access);
    if (error)
        throw ArchiveError::cannotCreate(output, error);
}

ReplacedArchive::ReplacedArchive(ReplacedArchive&& other) noexcept
    : madeFolders_(std::move(other.madeFolders_)), folder_(std::move(other.folder_)),
      file_(std::exchange(other.file_, {})), backup_(std::exchange(other.backup_, {})),
      output_(std::move(other.output_)), backupPath_(std::move(other.backupPath_)) {}

ReplacedArchive::~ReplacedArchive() {
    for (platform::NewFile* file : {&backup_, &file_})
        if (file->handle.valid() || !file->partialName.empty())
            platform::discard(*file, folder_);
}

void ReplacedArchive::publish() {
    if (const std::error_code error = platform::syncFile(file_.handle))
        throw ArchiveError::writeError(error);
    if (!backupPath_.empty())
        if (const std::error_code error = platform::syncFile(backup_.handle))
            throw ArchiveError::writeError(error);
    refuseSpecial(folder_, output_);
    {
        const platform::Uninterrupted together;
        if (!backupPath_.empty())
            if (const std::error_code error =
                    platform::publish(backup_, folder_, fileName(backupPath_), false))
                throw ArchiveError::cannotCreate(backupPath_, error);
        if (const std::error_code error =
                platform::publish(file_, folder_, fileName(output_), true)) {
            // The archive stays as it was: its backup is not wanted.
            if (!backupPath_.empty())
                platform::removeFile(folder_, fileName(backupPath_));
            throw ArchiveError::cannotCreate(output_, error);
        }
    }
    file_ = {};
    backup_ = {};
    madeFolders_.paths.clear();
    // The new archive has its name: a folder that cannot be flushed (some
    // file systems do not) leaves nothing to undo.
    platform::syncFolder(folder_);
}

ReplacedArchive writeReplacedArchive(const ArchiveFile& archive, const EntryTree& tree,
                                     const ArchiveLayout& layout,
                                     const std::vector<EntryReplacement>& replacements,
                                     const ReplacementOutput& output,
                                     const ReplacementProgress& progress) {
    std::vector<Source> sources;
    const std::unique_ptr<char[]> buffer(new char[2 * CopyBufferSize]);
    std::vector<NodeId> entries;
    std::vector<std::uint64_t> sizes;
    std::vector<bool> stored;
    for (const EntryReplacement& replacement : replacements) {
        sources.push_back(readSource(replacement.source, archive, tree.location(replacement.entry),
                                     buffer.get()));
        entries.push_back(replacement.entry);
        sizes.push_back(sources.back().size);
        stored.push_back(sources.back().stored);
    }
    const ReplacementPlan plan =
        planReplacement(tree, layout, archive.size(), entries, sizes, stored);

    using platform::NewFileAccess;
    ReplacedArchive replaced(output.path,
                             output.inPlace ? NewFileAccess::OwnerOnly : NewFileAccess::Default);
    if (!output.backup.empty()) {
        platform::FileIdentity identity;
        bool special = false;
        if (platform::identifyAt(replaced.folder_, fileName(output.backup), identity, special) !=
            std::errc::no_such_file_or_directory)
            throw ArchiveError::cannotCreate(output.backup,
                                             std::make_error_code(std::errc::file_exists));
    }
    const platform::Handle& file = replaced.file_.handle;
    if (output.inPlace)
        if (const std::error_code error = platform::copyAccess(archive.handle(), file))
            throw ArchiveError::cannotCreate(output.path, error);

    std::uint64_t total = archive.size() * (output.backup.empty() ? 1 : 2);
    for (const std::size_t content : plan.appended)
        total += sizes[content];
    Tally tally(progress, total);
    const ArchiveError archiveShort = ArchiveError::readError();
    std::uint64_t position = 0;
    for (const ReplacementPlan::Piece& piece : plan.pieces) {
        copyRange(archive.handle(), position, piece.position - position, file, archiveShort, tally);
        if (piece.content == ReplacementPlan::Field) {
            writeField(file, piece.value);
            tally.add(4);
        } else {
            copySource(sources[piece.content], file, tally);
        }
        position = piece.position + piece.length;
    }
    copyRange(archive.handle(), position, archive.size() - position, file, archiveShort, tally);
    for (const std::size_t content : plan.appended)
        copySource(sources[content], file, tally);

    if (!output.backup.empty()) {
        std::error_code error;
        replaced.backup_ =
            platform::createNewFile(replaced.folder_, error, NewFileAccess::OwnerOnly);
        replaced.backupPath_ = output.backup;
        if (!error)
            error = platform::copyAccess(archive.handle(), replaced.backup_.handle);
        if (error)
            throw ArchiveError::cannotCreate(output.backup, error);
        copyRange(archive.handle(), 0, archive.size(), replaced.backup_.handle, archiveShort,
                  tally);
    }
    return replaced;
}

} // namespace tarnvik
