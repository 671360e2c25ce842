#pragma once

#include "EntryTree.h"
#include "LoadResult.h"

#include <cstdint>
#include <string_view>

namespace tarnvik {

class ArchiveFile;

// Takes a Data file's entries in the order of its directory, which is the
// tree's pre-order: each with its depth, 1 for the entries at the top.
class DataEntrySink {
public:
    virtual void entry(std::uint32_t depth, std::string_view name, TEntryKind kind,
                       const TEntryLocation& location, RecordNumber record) = 0;

protected:
    ~DataEntrySink() = default;
};

// Reads a Data file (*.DAT): an 8-byte header locating the directory, whose
// 32-byte records lay a tree out flat. A folder record is followed by the
// records inside it and says how many bytes of records that takes.
class DataFileReader {
public:
    // Reads the header. Throws ArchiveError NotAnArchive for a file shorter
    // than the header, or one whose directory of records would begin past its
    // end.
    explicit DataFileReader(const ArchiveFile& file);

    LoadResult readDirectory(EntryTreeBuilder& tree) const;
    // The same entries without a tree, in constant memory.
    LoadResult readDirectory(DataEntrySink& sink) const;
    // Reads the directory through, keeping nothing, to tell how it would go.
    LoadResult checkDirectory() const;

private:
    template <class Visit> LoadResult walkDirectory(Visit&& visit) const;

    const ArchiveFile& file_;
    std::uint32_t dirOffset_ = 0;
    std::uint32_t dirSize_ = 0;
};

} // namespace tarnvik
