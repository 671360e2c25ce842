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

struct File {
    std::string path; // as listed, with #N from the second occurrence on
    std::uint32_t size = 0;
    std::uint32_t occurrences = 1; // of its path so far, kept by its first file
    Sha256 sha256{};
};

// The archive's files in tree order; nullopt when it cannot be read whole.
std::optional<std::vector<File>> readFiles(const std::string& name, ArchiveKind kind,
                                           Progress& progress) {
    Archive archive;
    try {
        const LoadResult loaded =
            kind == ArchiveKind::Bundle ? archive.LoadBundle(name) : archive.LoadDataFile(name);
        if (!loaded.complete) {
            progress.report(name +
                            ": the directory ends early: " + std::to_string(loaded.recordsRead) +
                            " of " + std::to_string(loaded.recordsExpected) + " records read");
            return std::nullopt;
        }
    } catch (const ArchiveError& error) {
        progress.report(error.withReason());
        return std::nullopt;
    }
    const EntryTree& tree = archive.tree();
    std::vector<Sha256> hashes(tree.size());
    std::size_t fileCount = 0;
    const bool allHashed = hashFiles(archive, progress, [&](NodeId id, const Sha256& hash) {
        hashes[id] = hash;
        ++fileCount;
    });
    if (!allHashed)
        return std::nullopt;
    // Reserved whole, so that the paths stay where they are for the index.
    std::vector<File> files;
    files.reserve(fileCount);
    PathIndex firstWithPath(fileCount);
    visitPreOrder(tree, [&](NodeId id, std::uint32_t) {
        const TEntryLocation* location = tree.location(id);
        if (!location)
            return true;
        const auto number = static_cast<std::uint32_t>(files.size());
        File& file = files.emplace_back(listedPath(tree, id), location->Size, 1, hashes[id]);
        const std::uint32_t first = firstWithPath.insert(file.path, number);
        if (first != number)
            file.path += '#' + std::to_string(++files[first].occurrences);
        return false;
    });
    return files;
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

class Report {
public:
    Report(std::ostream& out, bool json) : out_(out), json_(json) {}

    void onlyIn(std::string_view side, const File& file) {
        if (json_)
            out_ << "{\"change\":\"only-in-" << side << "\",\"path\":" << jsonString(file.path)
                 << ",\"size\":" << file.size << ",\"sha256\":\"" << toHex(file.sha256) << "\"}\n";
        else
            out_ << "only in " << (side == "old" ? "OLD" : "NEW") << "  " << file.path << '\n';
        differ_ = true;
    }

    void changed(const File& old, const File& now) {
        if (json_)
            out_ << "{\"change\":\"changed\",\"path\":" << jsonString(old.path)
                 << ",\"old_size\":" << old.size << ",\"new_size\":" << now.size
                 << ",\"old_sha256\":\"" << toHex(old.sha256) << "\",\"new_sha256\":\""
                 << toHex(now.sha256) << "\"}\n";
        else if (old.size != now.size)
            out_ << "changed      " << old.path << "  (size " << old.size << " -> " << now.size
                 << ")\n";
        else
            out_ << "changed      " << old.path << "  (same size, other SHA-256)\n";
        differ_ = true;
    }

    void moved(const File& old, const File& now) {
        if (json_)
            out_ << "{\"change\":\"moved\",\"old_path\":" << jsonString(old.path)
                 << ",\"new_path\":" << jsonString(now.path) << ",\"size\":" << old.size
                 << ",\"sha256\":\"" << toHex(old.sha256) << "\"}\n";
        else
            out_ << "moved        " << old.path << " -> " << now.path << '\n';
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
    const auto oldFiles = readFiles(line.archive, line.kind, progress);
    const auto newFiles = readFiles(line.newArchive, line.newKind, progress);
    if (!oldFiles || !newFiles)
        return Trouble;

    PathIndex newByPath(newFiles->size());
    for (std::size_t i = 0; i < newFiles->size(); ++i)
        newByPath.insert((*newFiles)[i].path, static_cast<std::uint32_t>(i));
    std::vector<bool> newPaired(newFiles->size());
    Report report(out, line.json);
    std::vector<const File*> removed;
    for (const File& old : *oldFiles) {
        const auto match = newByPath.find(old.path);
        if (!match) {
            removed.push_back(&old);
            continue;
        }
        newPaired[*match] = true;
        const File& now = (*newFiles)[*match];
        if (old.size != now.size || old.sha256 != now.sha256)
            report.changed(old, now);
    }
    // A file gone from one path and one with its bytes new at another moved;
    // several with the same bytes pair in order.
    std::multimap<Sha256, std::size_t> added;
    for (std::size_t i = 0; i < newFiles->size(); ++i)
        if (!newPaired[i])
            added.emplace((*newFiles)[i].sha256, i);
    for (const File* old : removed) {
        const auto match = added.lower_bound(old->sha256);
        if (match == added.end() || match->first != old->sha256) {
            report.onlyIn("old", *old);
            continue;
        }
        newPaired[match->second] = true;
        report.moved(*old, (*newFiles)[match->second]);
        added.erase(match);
    }
    for (std::size_t i = 0; i < newFiles->size(); ++i)
        if (!newPaired[i])
            report.onlyIn("new", (*newFiles)[i]);
    out.flush();
    if (!out) {
        progress.report("Stream write error");
        return Trouble;
    }
    return report.differ() ? Differ : Same;
}

} // namespace tarnvik::cli
