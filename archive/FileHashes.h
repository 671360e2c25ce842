#pragma once

#include "EntryTree.h"
#include "Sha256.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace tarnvik {

class ArchiveFile;

// A file whose bytes could not be read to hash them, and why.
struct HashFailure {
    NodeId id = NoNode;
    std::string reason;

    friend auto operator<=>(const HashFailure&, const HashFailure&) = default;
};

// Told after each range of bytes hashed how many bytes of how many are done;
// returns false to stop, which throws HashCancelled.
using HashingProgress = std::function<bool(std::uint64_t done, std::uint64_t total)>;

// Gives the SHA-256 of every file of `tree`, whose bytes `file` holds, to
// `hashed`, once a file, in order of where their bytes lie. Returns the files
// that run past the end of the archive, or could not be read, in node order.
std::vector<HashFailure> hashFiles(const ArchiveFile& file, const EntryTree& tree,
                                   const std::function<void(NodeId, const Sha256&)>& hashed,
                                   const HashingProgress& progress = {});

} // namespace tarnvik
