#pragma once

#include "EntryTree.h"
#include "FileHashes.h"
#include "PathIndex.h"
#include "Sha256.h"

#include <cstdint>
#include <vector>

namespace tarnvik {

class ArchiveFile;

// One archive as a comparison sees it: its files in tree order, each with
// its SHA-256 and known by the number of its path and its place among the
// files of that path, so that paths are compared without ever being written
// out and memory grows with the entries, not with their depth. The tree and
// the file must outlive it.
class ComparedArchive {
public:
    // Hashes every file; `progress` may stop it (HashCancelled).
    ComparedArchive(const ArchiveFile& file, const EntryTree& tree,
                    const HashingProgress& progress = {});

    const EntryTree& tree() const { return tree_; }
    // The files that could not be hashed, in node order: while there are
    // any, the archives cannot be compared.
    const std::vector<HashFailure>& failures() const { return failures_; }
    // In tree order.
    const std::vector<NodeId>& files() const { return files_; }
    const Sha256& hash(NodeId id) const { return hashes_[id]; }
    // Which file of its path the file is, from 1: a Data file may hold
    // several files of one path.
    std::uint32_t occurrence(NodeId id) const { return occurrence_[id]; }
    std::uint32_t size(NodeId id) const { return tree_.location(id)->Size; }
    const PathIndex& paths() const { return paths_; }

private:
    const EntryTree& tree_;
    std::vector<HashFailure> failures_;
    std::vector<Sha256> hashes_; // by node
    PathIndex paths_;
    std::vector<std::uint32_t> occurrence_; // by node
    std::vector<NodeId> files_;
};

// How a file differs between an old archive and a new one: another size or
// SHA-256 under one path; at a path of the old alone, or of the new alone;
// or moved, the same bytes under another path.
enum class ChangeKind { Changed, OnlyInOld, OnlyInNew, Moved };

struct ArchiveChange {
    ChangeKind kind;
    NodeId old = NoNode; // in the old archive, none for OnlyInNew
    NodeId now = NoNode; // in the new archive, none for OnlyInOld
};

// The files that differ. The files of a path held by several are paired in
// order of occurrence; a file gone from one path and one with its bytes new
// at another moved, several with the same bytes paired in order. The changed
// come first, in the old archive's tree order; then those only in the old
// and the moved, in its tree order; then those only in the new, in its.
// Both archives must have every file hashed.
std::vector<ArchiveChange> compareArchives(const ComparedArchive& old, const ComparedArchive& now);

} // namespace tarnvik
