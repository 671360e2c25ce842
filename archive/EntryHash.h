#pragma once

#include "EntryTree.h"
#include "Sha256.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace tarnvik {

class ArchiveFile;

// Told how many bytes of the entry have been hashed so far; returns false to
// stop, which makes hashEntry throw HashCancelled.
using HashProgress = std::function<bool(std::uint64_t done)>;

class HashCancelled : public std::exception {
public:
    const char* what() const noexcept override { return "cancelled"; }
};

// Hashes entries one after another with one digest and one buffer, so that
// an archive of many small entries pays for setting them up once.
class EntryHasher {
public:
    // The SHA-256 of the entry's stored bytes, read through a buffer of a
    // fixed size. Throws ArchiveError "Stream read error" when the entry runs
    // past the end of the archive.
    Sha256 hash(const ArchiveFile& archive, const TEntryLocation& location,
                const HashProgress& progress = {});

private:
    Sha256Digest digest_;
    std::vector<unsigned char> buffer_;
};

// One entry's SHA-256, as EntryHasher::hash makes it.
Sha256 hashEntry(const ArchiveFile& archive, const TEntryLocation& location,
                 const HashProgress& progress = {});

// 64 lower-case hexadecimal digits, as sha256sum prints them.
std::string toHex(const Sha256& hash);

} // namespace tarnvik
