#pragma once

#include "EntryTree.h"
#include "LoadResult.h"

#include <cstdint>
#include <string_view>

namespace tarnvik {

class ArchiveFile;

// Reads a Bundle archive (BUNDLE.000, ...): a 28-byte header, then at a fixed
// position a flat table of 252-byte records, each naming one stored file by
// its coded path.
class BundleReader {
public:
    // Reads the header. Throws ArchiveError NotAnArchive for a file shorter
    // than the header, or one that announces records and ends before the
    // directory's place.
    explicit BundleReader(const ArchiveFile& file);

    LoadResult readDirectory(EntryTreeBuilder& tree) const;

private:
    const ArchiveFile& file_;
    std::uint16_t entryCount_ = 0;
    std::uint32_t dataBase_ = 0;
};

// Turns a coded name field (ended by AA or by the end of the field) into the
// path it stands for. The first byte always counts, even when it is AA.
void decodeBundleName(const unsigned char* field, std::string& name);

} // namespace tarnvik
