#include "DataFileReader.h"

#include "ArchiveError.h"
#include "ArchiveFile.h"
#include "Bytes.h"
#include "RecordReader.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <vector>

namespace tarnvik {

namespace {

constexpr std::size_t HeaderSize = 8;
constexpr std::size_t RecordSize = 32;
constexpr std::size_t NameSize = 16;

std::string_view recordName(const unsigned char* record) {
    const char* name = reinterpret_cast<const char*>(record + 16);
    return {name, static_cast<std::size_t>(std::find(name, name + NameSize, '\0') - name)};
}

// Places each entry below the last folder of the depth above it.
class TreeSink final : public DataEntrySink {
public:
    explicit TreeSink(EntryTreeBuilder& tree) : tree_(tree), folders_{tree.root()} {}

    void entry(std::uint32_t depth, std::string_view name, TEntryKind kind,
               const TEntryLocation& location, RecordNumber record) override {
        folders_.resize(depth);
        const NodeId id = tree_.addChild(folders_.back(), name, kind, location, record);
        if (kind == ekFolder)
            folders_.push_back(id);
    }

private:
    EntryTreeBuilder& tree_;
    std::vector<NodeId> folders_;
};

} // namespace

DataFileReader::DataFileReader(const ArchiveFile& file) : file_(file) {
    if (file_.size() < HeaderSize)
        throw ArchiveError::notAnArchive(file_.path(), "Data file",
                                         "its header would end past the end of the file");
    std::array<unsigned char, HeaderSize> header{};
    file_.readAt(0, header.data(), header.size());
    dirOffset_ = readLe32(&header[0]);
    dirSize_ = readLe32(&header[4]);
    // A cut copy ends inside its directory or right where it begins; a
    // directory placed past the end was never in this file (text read as a
    // header gives such a place).
    if (dirSize_ >= RecordSize && dirOffset_ > file_.size())
        throw ArchiveError::notAnArchive(file_.path(), "Data file",
                                         "its directory would begin past the end of the file");
}

LoadResult DataFileReader::readDirectory(EntryTreeBuilder& tree) const {
    const std::uint64_t available = file_.size() > dirOffset_ ? file_.size() - dirOffset_ : 0;
    const auto supplied =
        static_cast<std::size_t>(std::min<std::uint64_t>(dirSize_, available) / RecordSize);
    tree.reserve(1 + supplied, NameSize * supplied);
    TreeSink sink(tree);
    return readDirectory(sink);
}

LoadResult DataFileReader::readDirectory(DataEntrySink& sink) const {
    return walkDirectory([&](std::uint32_t depth, const unsigned char* record, TEntryKind kind,
                             RecordNumber number) {
        const TEntryLocation location = kind == ekFile
                                            ? TEntryLocation{readLe32(record), readLe32(record + 4)}
                                            : TEntryLocation{};
        sink.entry(depth, recordName(record), kind, location, number);
    });
}

LoadResult DataFileReader::checkDirectory() const {
    return walkDirectory([](std::uint32_t, const unsigned char*, TEntryKind, RecordNumber) {});
}

// Reads the directory's records, handing each to `visit` with its depth; a
// folder's records are read below the folder and count against the records
// of the level it stands in as well. The folders being filled wait on a
// stack of our own, so a deep tree cannot exhaust the call stack, and the
// first record the file cannot supply ends the reading.
template <class Visit> LoadResult DataFileReader::walkDirectory(Visit&& visit) const {
    LoadResult result{0, dirSize_ / RecordSize, true};
    RecordReader records(file_, dirOffset_, RecordSize, dirSize_);
    std::vector<std::int64_t> remaining{static_cast<std::int64_t>(dirSize_ / RecordSize)};
    while (!remaining.empty()) {
        if (remaining.back() <= 0) {
            remaining.pop_back();
            continue;
        }
        const unsigned char* record = records.next();
        if (!record) {
            result.complete = false;
            break;
        }
        const auto number = static_cast<RecordNumber>(result.recordsRead++);
        --remaining.back();
        const auto depth = static_cast<std::uint32_t>(remaining.size());
        const std::uint16_t subtreeBytes = readLe16(record + 14);
        if (subtreeBytes == 0) {
            visit(depth, record, ekFile, number);
            continue;
        }
        visit(depth, record, ekFolder, number);
        // A folder record claiming fewer than 32 bytes holds -1 records: it
        // hands one record back to the level it stands in.
        const std::int64_t inside = std::int64_t{subtreeBytes} / RecordSize - 1;
        remaining.back() -= inside;
        remaining.push_back(inside);
    }
    return result;
}

} // namespace tarnvik
