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

bool overlaps(std::uint64_t begin, std::uint64_t end, std::uint64_t otherBegin,
              std::uint64_t otherEnd) {
    return begin < otherEnd && otherBegin < end;
}

// Whether the entry's old space can take new bytes without touching any
// other entry's bytes, the header or the directory.
bool spaceIsOwn(const EntryTree& tree, const ArchiveLayout& layout, std::uint64_t archiveSize,
                NodeId entry) {
    const TEntryLocation& location = *tree.location(entry);
    const std::uint64_t begin = location.Offset;
    const std::uint64_t end = begin + location.Size;
    if (end > archiveSize)
        return false;
    for (const auto& [reservedBegin, reservedEnd] : layout.reserved)
        if (overlaps(begin, end, reservedBegin, reservedEnd))
            return false;
    for (NodeId other = 0; other < tree.size(); ++other) {
        const TEntryLocation* otherLocation = tree.location(other);
        if (other != entry && otherLocation &&
            overlaps(begin, end, otherLocation->Offset,
                     std::uint64_t{otherLocation->Offset} + otherLocation->Size))
            return false;
    }
    return true;
}

// The backup's name in the output's folder, where it is made.
std::string backupName(const std::string& backup) {
    return platform::utf8FromPath(platform::pathFromUtf8(backup).filename());
}

std::string recordName(NodeId entry) {
    return "entry " + std::to_string(entry);
}

// Copies `count` bytes of `from` at `position` to the end of `to`, by the
// kernel where it can. `readFailure` is what a short read means.
void copyRange(const platform::Handle& from, std::uint64_t position, std::uint64_t count,
               const platform::Handle& to, const ArchiveError& readFailure) {
    std::uint64_t done = 0;
    while (done < count) {
        const std::size_t copied = platform::copyInKernel(from, position + done, to,
                                                          static_cast<std::size_t>(count - done));
        if (copied == 0)
            break;
        done += copied;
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
    }
}

struct Source {
    platform::Handle handle;
    std::uint64_t size = 0;
};

Source openSource(const std::string& path) {
    std::error_code error;
    Source source;
    source.handle = platform::openForReading(platform::pathFromUtf8(path), error);
    platform::FileIdentity identity;
    if (!error)
        error = platform::identify(source.handle, identity, source.size);
    if (error)
        throw ArchiveError::cannotOpen(path, error);
    return source;
}

// A file being written beside its final name, let go of unless it is
// published.
class PendingFile {
public:
    PendingFile(const platform::Handle& folder, const std::string& path) : folder_(folder) {
        std::error_code error;
        file_ = platform::createNewFile(folder_, error);
        if (error)
            throw ArchiveError::cannotCreate(path, error);
    }
    ~PendingFile() {
        if (file_.handle.valid() || !file_.partialName.empty())
            platform::discard(file_, folder_);
    }
    PendingFile(const PendingFile&) = delete;
    PendingFile& operator=(const PendingFile&) = delete;

    const platform::Handle& handle() const { return file_.handle; }

    void publish(const std::string& name, bool replace, const std::string& path) {
        if (const std::error_code error = platform::publish(file_, folder_, name, replace))
            throw ArchiveError::cannotCreate(path, error);
        file_ = {};
    }

private:
    const platform::Handle& folder_;
    platform::NewFile file_;
};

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
                                const std::vector<std::uint64_t>& sizes) {
    ReplacementPlan plan;
    std::uint64_t end = archiveSize;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const NodeId entry = entries[i];
        const TEntryLocation* location = tree.location(entry);
        if (!location || tree.record(entry) == NoRecord)
            throw ReplacementError(recordName(entry) + " is not a file");
        if (std::count(entries.begin(), entries.begin() + i, entry) != 0)
            throw ReplacementError(recordName(entry) + " is named twice");
        const std::uint64_t size = sizes[i];
        const std::uint64_t record =
            layout.directoryStart + std::uint64_t{tree.record(entry)} * layout.recordSize;
        if (size <= location->Size && spaceIsOwn(tree, layout, archiveSize, entry)) {
            plan.pieces.push_back({location->Offset, size, i});
        } else {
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

ReplacedArchive::ReplacedArchive(platform::Handle folder, const std::string& output)
    : folder_(std::move(folder)), output_(output) {
    std::error_code error;
    file_ = platform::createNewFile(folder_, error);
    if (error)
        throw ArchiveError::cannotCreate(output_, error);
}

ReplacedArchive::ReplacedArchive(ReplacedArchive&& other) noexcept
    : folder_(std::move(other.folder_)), file_(std::exchange(other.file_, {})),
      output_(std::move(other.output_)) {}

ReplacedArchive::~ReplacedArchive() {
    if (file_.handle.valid() || !file_.partialName.empty())
        platform::discard(file_, folder_);
}

void ReplacedArchive::publish() {
    const std::string name = platform::utf8FromPath(platform::pathFromUtf8(output_).filename());
    if (const std::error_code error = platform::publish(file_, folder_, name, true))
        throw ArchiveError::cannotCreate(output_, error);
    file_ = {};
}

ReplacedArchive writeReplacedArchive(const ArchiveFile& archive, const EntryTree& tree,
                                     const ArchiveLayout& layout,
                                     const std::vector<EntryReplacement>& replacements,
                                     const std::string& output, const std::string& backup) {
    std::vector<Source> sources;
    std::vector<NodeId> entries;
    std::vector<std::uint64_t> sizes;
    for (const EntryReplacement& replacement : replacements) {
        sources.push_back(openSource(replacement.source));
        entries.push_back(replacement.entry);
        sizes.push_back(sources.back().size);
    }
    const ReplacementPlan plan = planReplacement(tree, layout, archive.size(), entries, sizes);

    const std::filesystem::path outputPath = platform::pathFromUtf8(output);
    std::error_code error;
    platform::Handle folder = platform::openOutputFolder(
        outputPath.has_parent_path() ? outputPath.parent_path() : ".", error);
    if (error)
        throw ArchiveError::cannotCreate(output, error);
    if (!backup.empty()) {
        platform::FileIdentity identity;
        bool special = false;
        const std::string name = backupName(backup);
        if (platform::identifyAt(folder, name, identity, special) !=
            std::errc::no_such_file_or_directory)
            throw ArchiveError::cannotCreate(backup, std::make_error_code(std::errc::file_exists));
    }

    const ArchiveError archiveShort = ArchiveError::readError();
    ReplacedArchive replaced(std::move(folder), output);
    const platform::Handle& file = replaced.file_.handle;
    std::uint64_t position = 0;
    for (const ReplacementPlan::Piece& piece : plan.pieces) {
        copyRange(archive.handle(), position, piece.position - position, file, archiveShort);
        if (piece.content == ReplacementPlan::Field)
            writeField(file, piece.value);
        else
            copyRange(sources[piece.content].handle, 0, piece.length, file,
                      ArchiveError::readError());
        position = piece.position + piece.length;
    }
    copyRange(archive.handle(), position, archive.size() - position, file, archiveShort);
    for (const std::size_t content : plan.appended)
        copyRange(sources[content].handle, 0, sizes[content], file, ArchiveError::readError());

    if (!backup.empty()) {
        PendingFile copy(replaced.folder_, backup);
        copyRange(archive.handle(), 0, archive.size(), copy.handle(), archiveShort);
        copy.publish(backupName(backup), false, backup);
    }
    return replaced;
}

} // namespace tarnvik
