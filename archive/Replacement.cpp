#include "Replacement.h"

#include "ArchiveError.h"
#include "ArchiveFile.h"
#include "Bytes.h"
#include "FolderComparison.h"
#include "Platform.h"
#include "SourceBytes.h"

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

// New bytes for an entry: the file they were read from, as it was then. Its
// descriptor was let go: a replacement of many entries would run out of
// descriptors holding them all.
struct Source {
    NodeId entry = NoNode;
    std::string shown; // the file in messages
    std::string path;  // as named, or below the compared folder
    SourceBytes bytes;
};

// How the sources' files are opened again to be copied, and how one that
// has changed since it was read is refused.
class SourceFiles {
public:
    virtual ~SourceFiles() = default;
    virtual platform::Handle open(const Source& source) = 0;
    virtual ReplacementError changed(const Source& source) const = 0;
};

// Files the user named, opened by their paths, a link as a path leads.
class NamedFiles : public SourceFiles {
public:
    platform::Handle open(const Source& source) override { return openNamed(source.path); }
    ReplacementError changed(const Source& source) const override {
        return ReplacementError(source.shown, " changed since it was read; nothing written");
    }

    static platform::Handle openNamed(const std::string& path) {
        std::error_code error;
        platform::Handle file = platform::openForReading(platform::pathFromUtf8(path), error);
        if (error)
            throw ArchiveError::cannotOpen(path, error);
        return file;
    }
};

// The files of a compared folder, opened again as the comparison opened
// them: below the folder's own descriptor, a name at a time, never through a
// link. They come in tree order, those of a folder together, so the last
// folder stays open for the next file.
class ComparedFiles : public SourceFiles {
public:
    explicit ComparedFiles(const std::string& folder) : folderPath_(folder) {}

    platform::Handle open(const Source& source) override {
        std::error_code error;
        if (!folder_.valid()) {
            folder_ = platform::openInputFolder(platform::pathFromUtf8(folderPath_), error);
            if (error)
                throw ArchiveError::cannotOpen(folderPath_, error);
        }
        const std::size_t slash = source.path.rfind('/');
        const std::string subfolder =
            slash == std::string::npos ? std::string() : source.path.substr(0, slash);
        if (!subfolder.empty() && (subfolder != subfolderPath_ || !subfolder_.valid())) {
            subfolder_ = platform::openFolderBelow(folder_, subfolder, error);
            subfolderPath_ = subfolder;
        }
        platform::Handle file;
        if (!error)
            file = platform::openFileAt(subfolder.empty() ? folder_ : subfolder_,
                                        source.path.substr(slash + 1), error);
        if (!error)
            return file;
        if (isGone(error))
            throw changed(source);
        throw ArchiveError::cannotOpen(source.shown, error);
    }

    ReplacementError changed(const Source& source) const override {
        return ReplacementError(source.shown, " changed since it was compared; nothing written");
    }

private:
    // Whether the failure says the file compared is not there: it, or a
    // folder above it, was removed or replaced, by a link among others.
    static bool isGone(const std::error_code& error) {
        return error == std::errc::no_such_file_or_directory ||
               error == std::errc::too_many_symbolic_link_levels ||
               error == std::errc::not_a_directory || error == std::errc::file_exists ||
               error == std::errc::is_a_directory || error == ExtractionErrc::NotARegularFile;
    }

    std::string folderPath_;
    platform::Handle folder_;
    std::string subfolderPath_;
    platform::Handle subfolder_;
};

// Copies the bytes of sources to the new archive: those the archive holds
// already from there, the others from their files opened again, which must
// be as they were read (the same file, size and change time), and whose
// bytes are hashed as they are copied, so that no other bytes than those
// read get in.
class SourceCopier {
public:
    SourceCopier(const ArchiveFile& archive, const EntryTree& tree, SourceFiles& files)
        : archive_(archive), tree_(tree), files_(files), buffer_(new char[CopyBufferSize]) {}

    void copy(const Source& source, const platform::Handle& to, Tally& tally) {
        const std::uint64_t size = source.bytes.size;
        if (source.bytes.stored) {
            copyRange(archive_.handle(), tree_.location(source.entry)->Offset, size, to,
                      ArchiveError::readError(), tally);
            return;
        }
        const platform::Handle file = files_.open(source);
        platform::FileState now;
        if (const std::error_code error = platform::describe(file, now))
            throw ArchiveError::readError(error);
        if (now != source.bytes.file)
            throw files_.changed(source);
        for (std::uint64_t done = 0; done < size;) {
            const auto chunk =
                static_cast<std::size_t>(std::min<std::uint64_t>(size - done, CopyBufferSize));
            std::error_code error;
            if (platform::readAt(file, done, buffer_.get(), chunk, error) != chunk) {
                if (error)
                    throw ArchiveError::readError(error);
                throw files_.changed(source);
            }
            digest_.update(buffer_.get(), chunk);
            if (const std::error_code writeFailure = platform::writeAll(to, buffer_.get(), chunk))
                throw ArchiveError::writeError(writeFailure);
            done += chunk;
            tally.add(chunk);
        }
        if (digest_.finish() != source.bytes.digest)
            throw files_.changed(source);
    }

private:
    const ArchiveFile& archive_;
    const EntryTree& tree_;
    SourceFiles& files_;
    std::unique_ptr<char[]> buffer_;
    // Left in the middle of a file by a copy that throws, which ends the
    // write.
    Sha256Digest digest_;
};

void writeField(const platform::Handle& to, std::uint32_t value) {
    const std::array<unsigned char, 4> bytes{
        static_cast<unsigned char>(value), static_cast<unsigned char>(value >> 8),
        static_cast<unsigned char>(value >> 16), static_cast<unsigned char>(value >> 24)};
    if (const std::error_code error = platform::writeAll(to, bytes.data(), bytes.size()))
        throw ArchiveError::writeError(error);
}

} // namespace

ArchiveLayout archiveLayout(const ArchiveFile& archive, ArchiveKind kind,
                            std::uint64_t recordsRead) {
    ArchiveLayout layout;
    if (kind == ArchiveKind::Bundle) {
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

// The write both kinds of sources share; a friend of ReplacedArchive.
class ReplacementWriter {
public:
    static ReplacedArchive write(const ArchiveFile& archive, const EntryTree& tree,
                                 const ArchiveLayout& layout, const std::vector<Source>& sources,
                                 SourceFiles& files, const ReplacementOutput& output,
                                 const ReplacementProgress& progress);
};

ReplacedArchive ReplacementWriter::write(const ArchiveFile& archive, const EntryTree& tree,
                                         const ArchiveLayout& layout,
                                         const std::vector<Source>& sources, SourceFiles& files,
                                         const ReplacementOutput& output,
                                         const ReplacementProgress& progress) {
    std::vector<NodeId> entries;
    std::vector<std::uint64_t> sizes;
    std::vector<bool> stored;
    for (const Source& source : sources) {
        entries.push_back(source.entry);
        sizes.push_back(source.bytes.size);
        stored.push_back(source.bytes.stored);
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
    SourceCopier copier(archive, tree, files);
    const ArchiveError archiveShort = ArchiveError::readError();
    std::uint64_t position = 0;
    for (const ReplacementPlan::Piece& piece : plan.pieces) {
        copyRange(archive.handle(), position, piece.position - position, file, archiveShort, tally);
        if (piece.content == ReplacementPlan::Field) {
            writeField(file, piece.value);
            tally.add(4);
        } else {
            copier.copy(sources[piece.content], file, tally);
        }
        position = piece.position + piece.length;
    }
    copyRange(archive.handle(), position, archive.size() - position, file, archiveShort, tally);
    for (const std::size_t content : plan.appended)
        copier.copy(sources[content], file, tally);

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

ReplacedArchive writeReplacedArchive(const ArchiveFile& archive, const EntryTree& tree,
                                     const ArchiveLayout& layout,
                                     const std::vector<EntryReplacement>& replacements,
                                     const ReplacementOutput& output,
                                     const ReplacementProgress& progress) {
    SourceReader reader(archive);
    std::vector<Source> sources;
    for (const EntryReplacement& replacement : replacements) {
        const platform::Handle file = NamedFiles::openNamed(replacement.source);
        sources.push_back(
            {replacement.entry, replacement.source, replacement.source,
             reader.read(file, replacement.source, tree.location(replacement.entry))});
    }
    NamedFiles files;
    return ReplacementWriter::write(archive, tree, layout, sources, files, output, progress);
}

ReplacedArchive writeReplacedArchive(const ArchiveFile& archive, const EntryTree& tree,
                                     const ArchiveLayout& layout,
                                     const FolderComparison& comparison,
                                     const ReplacementOutput& output,
                                     const ReplacementProgress& progress) {
    std::vector<Source> sources;
    for (const FolderComparison::Differing& file : comparison.differing)
        sources.push_back({file.entry, file.file, file.below, file});
    ComparedFiles files(comparison.folder);
    return ReplacementWriter::write(archive, tree, layout, sources, files, output, progress);
}

} // namespace tarnvik
