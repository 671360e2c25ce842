#include "ArchiveDiff.h"

#include "CommandLine.h"
#include "FileHashes.h"
#include "ListedPath.h"
#include "PathIndex.h"
#include "Progress.h"
#include "archive/Archive.h"
#include "archive/ArchiveError.h"
#include "archive/EntryHash.h"
#include "archive/PreOrder.h"

#include <map>
#include <optional>

namespace tarnvik::cli {

namespace {

enum ExitStatus { Same = 0, Differ = 1, Trouble = 2 };

// One archive's files in tree order, each known by the number of its path
// and its place among the files of that path. A path is written out only
// when it is printed, so that memory grows with the entries and not with
// their depth.
struct Side {
    Archive archive;
    std::vector<Sha256> hashes;            // by node
    std::optional<PathIndex> paths;        // numbers by node
    std::vector<std::uint32_t> occurrence; // by node: the #N of a file
    std::vector<NodeId> files;

    const EntryTree& tree() const { return archive.tree(); }
    std::string path(NodeId id) const { return listedFilePath(tree(), id, occurrence[id]); }
    std::uint32_t size(NodeId id) const { return tree().location(id)->Size; }
};

// Fills `side`; false when the archive cannot be read whole.
bool readSide(Side& side, const std::string& name, ArchiveKind kind, Progress& progress) {
    try {
        const LoadResult loaded = kind == ArchiveKind::Bundle ? side.archive.LoadBundle(name)
                                                              : side.archive.LoadDataFile(name);
        if (!loaded.complete) {
            progress.report(name +
                            ": the directory ends early: " + std::to_string(loaded.recordsRead) +
                            " of " + std::to_string(loaded.recordsExpected) + " records read");
            return false;
        }
    } catch (const ArchiveError& error) {
        progress.report(error.withReason());
        return false;
    }
    const EntryTree& tree = side.tree();
    side.hashes.resize(tree.size());
    if (!hashFiles(side.archive, progress,
                   [&](NodeId id, const Sha256& hash) { side.hashes[id] = hash; }))
        return false;
    side.paths.emplace(tree);
    side.occurrence = fileOccurrences(tree, *side.paths);
    visitPreOrder(tree, [&](NodeId id, std::uint32_t) {
        if (tree.kind(id) != ekFile)
            return true;
        side.files.push_back(id);
        return false;
    });
    return true;
}

// The files of one side by the number of their path and their #N: the files
// of each path side by side in tree order.
class FilesByPath {
public:
    explicit FilesByPath(const Side& side)
        : start_(side.tree().size() + 1), files_(side.files.size()) {
        for (const NodeId id : side.files)
            ++start_[side.paths->number(id) + 1];
        for (std::size_t i = 1; i < start_.size(); ++i)
            start_[i] += start_[i - 1];
        for (std::uint32_t i = 0; i < side.files.size(); ++i) {
            const NodeId id = side.files[i];
            files_[start_[side.paths->number(id)] + side.occurrence[id] - 1] = i;
        }
    }

    // The file's place in the side's files.
    std::optional<std::uint32_t> find(NodeId number, std::uint32_t occurrence) const {
        if (occurrence > start_[number + 1] - start_[number])
            return std::nullopt;
        return files_[start_[number] + occurrence - 1];
    }

private:
    std::vector<std::uint32_t> start_; // by path number
    std::vector<std::uint32_t> files_;
};

// The number each node's path has among the paths of `to`, or NoNode.
std::vector<NodeId> pathNumbersIn(const Side& from, const Side& to) {
    const EntryTree& tree = from.tree();
    std::vector<NodeId> numbers(tree.size(), NoNode);
    if (tree.empty() || to.tree().empty())
        return numbers;
    numbers[tree.root()] = to.tree().root();
    // A parent comes before its children in node order.
    for (NodeId id = tree.root() + 1; id < tree.size(); ++id) {
        const NodeId folder = numbers[tree.parent(id)];
        if (folder == NoNode)
            continue;
        if (const auto number = to.paths->find(folder, tree.text(id)))
            numbers[id] = *number;
    }
    return numbers;
}

// A listed path inside a JSON string: it holds no control characters.
std::string jsonString(std::string_view text) {
    std::string quoted = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\')
            quoted += '\\';
        quoted += c;
    }
    return quoted + '"';
}

// A file of one side, as the report shows it.
struct File {
    const Side& side;
    NodeId id;

    std::string path() const { return side.path(id); }
    std::uint32_t size() const { return side.size(id); }
    const Sha256& sha256() const { return side.hashes[id]; }
};

class Report {
public:
    Report(std::ostream& out, bool json) : out_(out), json_(json) {}

    void onlyIn(std::string_view side, const File& file) {
        if (json_)
            out_ << "{\"change\":\"only-in-" << side << "\",\"path\":" << jsonString(file.path())
                 << ",\"size\":" << file.size() << ",\"sha256\":\"" << toHex(file.sha256())
                 << "\"}\n";
        else
            out_ << "only in " << (side == "old" ? "OLD" : "NEW") << "  " << file.path() << '\n';
        differ_ = true;
    }

    void changed(const File& old, const File& now) {
        if (json_)
            out_ << "{\"change\":\"changed\",\"path\":" << jsonString(old.path())
                 << ",\"old_size\":" << old.size() << ",\"new_size\":" << now.size()
                 << ",\"old_sha256\":\"" << toHex(old.sha256()) << "\",\"new_sha256\":\""
                 << toHex(now.sha256()) << "\"}\n";
        else if (old.size() != now.size())
            out_ << "changed      " << old.path() << "  (size " << old.size() << " -> "
                 << now.size() << ")\n";
        else
            out_ << "changed      " << old.path() << "  (same size, other SHA-256)\n";
        differ_ = true;
    }

    void moved(const File& old, const File& now) {
        if (json_)
            out_ << "{\"change\":\"moved\",\"old_path\":" << jsonString(old.path())
                 << ",\"new_path\":" << jsonString(now.path()) << ",\"size\":" << old.size()
                 << ",\"sha256\":\"" << toHex(old.sha256()) << "\"}\n";
        else
            out_ << "moved        " << old.path() << " -> " << now.path() << '\n';
        differ_ = true;
    }

    bool differ() const { return differ_; }

private:
    std::ostream& out_;
    bool json_;
    bool differ_ = false;
};

} // namespace

int diffArchives(const CommandLine& line, std::ostream& out, Progress& progress) {
    Side old;
    Side now;
    const bool oldRead = readSide(old, line.archive, line.kind, progress);
    const bool newRead = readSide(now, line.newArchive, line.newKind, progress);
    if (!oldRead || !newRead)
        return Trouble;

    const FilesByPath newByPath(now);
    const std::vector<NodeId> numbersInNew = pathNumbersIn(old, now);
    std::vector<bool> newPaired(now.files.size());
    Report report(out, line.json);
    std::vector<NodeId> removed;
    for (const NodeId id : old.files) {
        const NodeId number = numbersInNew[id];
        const auto match =
            number == NoNode ? std::nullopt : newByPath.find(number, old.occurrence[id]);
        if (!match) {
            removed.push_back(id);
            continue;
        }
        newPaired[*match] = true;
        const NodeId matched = now.files[*match];
        if (old.size(id) != now.size(matched) || old.hashes[id] != now.hashes[matched])
            report.changed({old, id}, {now, matched});
    }
    // A file gone from one path and one with its bytes new at another moved;
    // several with the same bytes pair in order.
    std::multimap<Sha256, std::size_t> added;
    for (std::size_t i = 0; i < now.files.size(); ++i)
        if (!newPaired[i])
            added.emplace(now.hashes[now.files[i]], i);
    for (const NodeId id : removed) {
        const auto match = added.lower_bound(old.hashes[id]);
        if (match == added.end() || match->first != old.hashes[id]) {
            report.onlyIn("old", {old, id});
            continue;
        }
        newPaired[match->second] = true;
        report.moved({old, id}, {now, now.files[match->second]});
        added.erase(match);
    }
    for (std::size_t i = 0; i < now.files.size(); ++i)
        if (!newPaired[i])
            report.onlyIn("new", {now, now.files[i]});
    out.flush();
    if (!out) {
        progress.report("Stream write error");
        return Trouble;
    }
    return report.differ() ? Differ : Same;
}

} // namespace tarnvik::cli
