#pragma once

#include "EntryTree.h"
#include "Platform.h"
#include "Sha256.h"

#include <cstdint>
#include <memory>
#include <string>

namespace tarnvik {

class ArchiveFile;

// A file of new bytes for an entry, as it was when it was read through: how
// the system described it, how many bytes it held, and whether the entry
// holds them already or else their hash. A write that takes the file again,
// through a descriptor of its own, takes it only while all of that holds.
struct SourceBytes {
    platform::FileState file;
    // The size the system reports, or where it reports 0 (as it does for the
    // files of /proc) all the bytes up to the end.
    std::uint64_t size = 0;
    // Whether these are the bytes the entry holds at its offset already, or
    // the start of them: then the archive has them, and they are taken from
    // there.
    bool stored = false;
    // Of the bytes, where they are not stored.
    Sha256 digest{};
};

// Reads files of new bytes through, one after another, with one buffer and
// one hash for all.
class SourceReader {
public:
    explicit SourceReader(const ArchiveFile& archive);
    ~SourceReader();

    // Reads `file` (`shown` in messages) through, holding it against the
    // bytes of `location`, if any. An entry's size is a 32-bit field: a file
    // of 4 GiB or more is refused with ReplacementError, without reading it
    // where the system tells its size; so is one that changes while it is
    // read. Throws ArchiveError "Stream read error" when reading fails.
    SourceBytes read(const platform::Handle& file, const std::string& shown,
                     const TEntryLocation* location);

private:
    void hashStart(const platform::Handle& file, std::uint64_t count, const std::string& shown);

    const ArchiveFile& archive_;
    // Two chunks: the file's bytes, and the archive's they are held against.
    std::unique_ptr<char[]> buffer_;
    // Left in the middle of a file by a read that throws, which ends the use
    // of the reader.
    Sha256Digest digest_;
};

} // namespace tarnvik
