/*
 * Loads an archive's directory into a tree and keeps the open file beside it, so that entries can
 * later be read or extracted by their location. Both kinds go through loadWith, which differs
 * between them just in the reader it is given. The file and the tree are replaced together, and
 * reading or extracting without an open file throws a read error.
 */
#include "Archive.h"

#include "ArchiveError.h"
#include "ArchiveFile.h"
#include "BundleReader.h"
#include "DataFileReader.h"
#include "ExtractEntry.h"
#include "ReadEntry.h"

#include <utility>

namespace tarnvik {

namespace {

// Pairs beginBusy with endBusy even when the directory read throws; a null notifier is allowed and
// makes both steps do nothing.
class BusyBracket {
public:
    explicit BusyBracket(BusyNotifier* busy) : busy_(busy) {
        if (busy_)
            busy_->beginBusy();
    }
    ~BusyBracket() {
        if (busy_)
            busy_->endBusy();
    }
    BusyBracket(const BusyBracket&) = delete;
    BusyBracket& operator=(const BusyBracket&) = delete;

private:
    BusyNotifier* busy_;
};

} // namespace

Archive::Archive() = default;
Archive::~Archive() = default;

LoadResult Archive::LoadBundle(const std::string& fileName, BusyNotifier* busy) {
    return loadWith<BundleReader>(fileName, ArchiveKind::Bundle, busy);
}

LoadResult Archive::LoadDataFile(const std::string& fileName, BusyNotifier* busy) {
    return loadWith<DataFileReader>(fileName, ArchiveKind::Data, busy);
}

LoadResult Archive::Load(const std::string& fileName, ArchiveKind kind, BusyNotifier* busy) {
    return kind == ArchiveKind::Bundle ? LoadBundle(fileName, busy) : LoadDataFile(fileName, busy);
}

Archive& Archive::operator=(Archive&& other) noexcept {
    FArchive = std::move(other.FArchive);
    tree_ = std::exchange(other.tree_, {});
    kind_ = other.kind_;
    loaded_ = other.loaded_;
    return *this;
}

template <class Reader>
LoadResult Archive::loadWith(const std::string& fileName, ArchiveKind kind, BusyNotifier* busy) {
    // The file, reader and tree are locals, so an exception from opening, the header check or the
    // directory read leaves the members untouched.
    auto file = std::make_unique<ArchiveFile>(fileName);
    EntryTreeBuilder builder(fileNameWithoutFolder(fileName));
    const Reader reader(*file);
    // Begun after the file has opened and its header has passed, so a refused file never signals
    // busy.
    BusyBracket bracket(busy);
    const LoadResult result = reader.readDirectory(builder);
    EntryTree tree = std::move(builder).build();
    tree_ = std::move(tree);
    FArchive = std::move(file);
    kind_ = kind;
    loaded_ = result;
    return result;
}

void Archive::ExtractEntry(const TEntryLocation& location, const std::string& fileName) const {
    if (!FArchive)
        throw ArchiveError::readError();
    // Qualified because the member of the same name would hide the free function.
    tarnvik::ExtractEntry(*FArchive, location, fileName);
}

std::size_t Archive::readEntry(const TEntryLocation& location, std::uint32_t offset,
                               std::size_t count, void* buffer) const {
    if (!FArchive)
        throw ArchiveError::readError();
    return ReadEntry(*FArchive, location, offset, count, buffer);
}

bool Archive::unchangedOnDisk() const {
    return FArchive && FArchive->unchangedAt(FArchive->path());
}

void Archive::close() {
    // A holder of sharedFile() keeps the file itself open after this.
    FArchive.reset();
    tree_ = {};
}

std::string_view fileNameWithoutFolder(std::string_view path) {
    // "C:\x\BUNDLE.000" gives "BUNDLE.000"; a path ending in a separator gives an empty name.
    const auto separator = path.find_last_of("/\\:");
    return separator == std::string_view::npos ? path : path.substr(separator + 1);
}

} // namespace tarnvik
