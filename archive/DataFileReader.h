#pragma once

#include "EntryTree.h"
#include "LoadResult.h"

#include <cstdint>

namespace tarnvik {

class ArchiveFile;
class RecordReader;

// Reads a Data file (*.DAT): an 8-byte header locating the directory, whose
// 32-byte records lay a tree out flat. A folder record is followed by the
// records inside it and says how many bytes of records that takes.
class DataFileReader {
public:
    // Reads the header; bytes a short file does not supply count as zero.
    explicit DataFileReader(const ArchiveFile& file);

    LoadResult readDirectory(EntryTreeBuilder& tree) const;

private:
    void ReadDataEntries(std::int64_t count, NodeId parent, EntryTreeBuilder& tree,
                         RecordReader& records, LoadResult& result) const;

    const ArchiveFile& file_;
    std::uint32_t dirOffset_ = 0;
    std::uint32_t dirSize_ = 0;
};

} // namespace tarnvik
