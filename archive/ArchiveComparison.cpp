/*
 * Hashes the files of an archive and pairs those of two archives, first by path and occurrence,
 * then by content. Paths are compared as numbers: the old archive's nodes are translated into the
 * new one's path numbers, and a table finds the file with that number and occurrence. Old files
 * left without a partner then look for their hash among the new files left over. What still has no
 * partner exists on one side alone.
 */
#include "ArchiveComparison.h"

#include "PreOrder.h"

#include <map>
#include <optional>

namespace tarnvik {

namespace {

// The files of one side by the number of their path and their #N: the files
// of each path side by side in tree order.
class FilesByPath {
public:
    // A counting sort: count the files of each path, sum the counts into starting places, then put
    // each file at its start plus occurrence. For files with path numbers 1, 3, 3 in a tree of 4
    // nodes, start_ becomes 0, 0, 1, 1, 3, so path 3 owns places 1 and 2. The counts go one slot
    // further on so that start_[n + 1] ends path n.
    explicit FilesByPath(const ComparedArchive& side)
        : start_(side.tree().size() + 1), files_(side.files().size()) {
        for (const NodeId id : side.files())
            ++start_[side.paths().number(id) + 1];
        for (std::size_t i = 1; i < start_.size(); ++i)
            start_[i] += start_[i - 1];
        for (std::uint32_t i = 0; i < side.files().size(); ++i) {
            const NodeId id = side.files()[i];
            files_[start_[side.paths().number(id)] + side.occurrence(id) - 1] = i;
        }
    }

    // The file's place in the side's files.
    std::optional<std::uint32_t> find(NodeId number, std::uint32_t occurrence) const {
        // Occurrences count from 1, so one equal to the number of files is the last that exists.
        if (occurrence > start_[number + 1] - start_[number])
            return std::nullopt;
        return files_[start_[number] + occurrence - 1];
    }

private:
    std::vector<std::uint32_t> start_; // by path number
    std::vector<std::uint32_t> files_;
};

// The number each node's path has among the paths of `to`, or NoNode.
std::vector<NodeId> pathNumbersIn(const ComparedArchive& from, const ComparedArchive& to) {
    const EntryTree& tree = from.tree();
    std::vector<NodeId> numbers(tree.size(), NoNode);
    if (tree.empty() || to.tree().empty())
        return numbers;
    // The roots are paired without comparing their text, so archives under different names can
    // still match.
    numbers[tree.root()] = to.tree().root();
    // A parent comes before its children in node order.
    for (NodeId id = tree.root() + 1; id < tree.size(); ++id) {
        const NodeId folder = numbers[tree.parent(id)];
        // A folder unknown to the other archive makes all its descendants unknown too, as each
        // looks at its parent's number.
        if (folder == NoNode)
            continue;
        if (const auto number = to.paths().find(folder, tree.text(id)))
            numbers[id] = *number;
    }
    return numbers;
}

} // namespace

ComparedArchive::ComparedArchive(const ArchiveFile& file, const EntryTree& tree,
                                 const HashingProgress& progress)
    : tree_(tree), hashes_(tree.size()), paths_(tree) {
    // A node for which no hash is handed over keeps its initial value, so hashes mean nothing for
    // the files in failures_.
    failures_ = hashFiles(
        file, tree, [&](NodeId id, const Sha256& hash) { hashes_[id] = hash; }, progress);
    occurrence_ = fileOccurrences(tree, paths_);
    visitPreOrder(tree, [&](NodeId id, std::uint32_t) {
        if (tree.kind(id) != ekFile)
            return true;
        files_.push_back(id);
        return false;
    });
}

std::vector<ArchiveChange> compareArchives(const ComparedArchive& old, const ComparedArchive& now) {
    const FilesByPath newByPath(now);
    const std::vector<NodeId> numbersInNew = pathNumbersIn(old, now);
    std::vector<bool> newPaired(now.files().size());
    std::vector<ArchiveChange> changes;
    std::vector<NodeId> removed;
    for (const NodeId id : old.files()) {
        const NodeId number = numbersInNew[id];
        const auto match =
            number == NoNode ? std::nullopt : newByPath.find(number, old.occurrence(id));
        if (!match) {
            removed.push_back(id);
            continue;
        }
        // Marked even when the contents differ: a file paired by path is Changed and can no longer
        // be the target of a move.
        newPaired[*match] = true;
        const NodeId matched = now.files()[*match];
        if (old.size(id) != now.size(matched) || old.hash(id) != now.hash(matched))
            changes.push_back({ChangeKind::Changed, id, matched});
    }
    // Equal keys stay in insertion order, and lower_bound finds the first, so equal files pair in
    // tree order. If the old x and the new y and z share a hash, x moved to y and z is only in the
    // new.
    std::multimap<Sha256, std::size_t> added;
    for (std::size_t i = 0; i < now.files().size(); ++i)
        if (!newPaired[i])
            added.emplace(now.hash(now.files()[i]), i);
    for (const NodeId id : removed) {
        const auto match = added.lower_bound(old.hash(id));
        if (match == added.end() || match->first != old.hash(id)) {
            changes.push_back({ChangeKind::OnlyInOld, id, NoNode});
            continue;
        }
        // The mark keeps the file out of the last loop, and the erase below keeps a second removed
        // file from claiming it.
        newPaired[match->second] = true;
        changes.push_back({ChangeKind::Moved, id, now.files()[match->second]});
        added.erase(match);
    }
    for (std::size_t i = 0; i < now.files().size(); ++i)
        if (!newPaired[i])
            changes.push_back({ChangeKind::OnlyInNew, NoNode, now.files()[i]});
    return changes;
}

} // namespace tarnvik
