/*
 * Compares two archives and prints one line per change. Both sides are loaded and hashed by
 * readSide before compareArchives runs; its changes then go, in the order it returns them, to
 * Report, which prints them as text or JSON and remembers that it printed one. That memory, a
 * failed read and a failed write decide the exit status. A File pairs a node id with its side,
 * since the id is looked up in that side's tree.
 */
#include "DiffCommand.h"

#include "CommandLine.h"
#include "ListedPath.h"
#include "Progress.h"
#include "archive/Archive.h"
#include "archive/ArchiveComparison.h"
#include "archive/ArchiveError.h"
#include "archive/EntryHash.h"

#include <optional>

namespace tarnvik::cli {

namespace {

enum ExitStatus { Same = 0, Differ = 1, Trouble = 2 };

// One archive read for the comparison.
struct Side {
    Archive archive;
    // Empty until readSide has loaded the whole directory, so it is dereferenced only after
    // readSide returned true.
    std::optional<ComparedArchive> compared;
};

// Fills `side`; false when the archive cannot be read whole.
bool readSide(Side& side, const std::string& name, ArchiveKind kind, Progress& progress) {
    try {
        const LoadResult loaded = side.archive.Load(name, kind);
        // Entries lost from a short directory would look as if they were only in the other
        // archive, so the side counts as unreadable.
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
    side.compared.emplace(*side.archive.file(), side.archive.tree());
    EntryNames names(side.archive.tree());
    for (const HashFailure& failure : side.compared->failures())
        progress.report(names(failure.id) + ": no hash: " + failure.reason);
    // One file without a hash is enough to fail the side, but only after each failure has been
    // reported.
    return side.compared->failures().empty();
}

// A listed path inside a JSON string: it holds no control characters.
std::string jsonString(std::string_view text) {
    std::string quoted = "\"";
    for (const char c : text) {
        // The path a"b\c comes out as "a\"b\\c"; the bytes of a UTF-8 sequence pass through
        // unchanged.
        if (c == '"' || c == '\\')
            quoted += '\\';
        quoted += c;
    }
    return quoted + '"';
}

// A file of one side, as the report shows it: the entries of a path held by
// several are told apart as PATH#2 and on.
struct File {
    const ComparedArchive& side;
    NodeId id;

    std::string path() const { return listedFilePath(side.tree(), id, side.occurrence(id)); }
    std::uint32_t size() const { return side.size(id); }
    const Sha256& sha256() const { return side.hash(id); }
};

class Report {
public:
    Report(std::ostream& out, bool json) : out_(out), json_(json) {}

    // The side must be "old" or "new": it goes into the JSON as it is, and in text anything but
    // "old" is shown as NEW. The text label takes 13 characters, as in changed and moved, so that
    // the paths line up.
    void onlyIn(std::string_view side, const File& file) {
        if (json_)
            out_ << "{\"change\":\"only-in-" << side << "\",\"path\":" << jsonString(file.path())
                 << ",\"size\":" << file.size() << ",\"sha256\":\"" << toHex(file.sha256())
                 << "\"}\n";
        else
            out_ << "only in " << (side == "old" ? "OLD" : "NEW") << "  " << file.path() << '\n';
        differ_ = true;
    }

    // The old path stands for both sides. In text, sizes 10 and 12 show as "(size 10 -> 12)"; with
    // equal sizes only the hash is left to differ, so the line says that instead.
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

    // The size and hash are taken from the old side alone, because a moved file has the same bytes
    // on both.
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
    // Both sides are read before either result is tested, so one run reports the problems of both
    // archives.
    const bool oldRead = readSide(old, line.archive, line.kind, progress);
    const bool newRead = readSide(now, line.newArchive, line.newKind, progress);
    if (!oldRead || !newRead)
        return Trouble;

    const ComparedArchive& before = *old.compared;
    const ComparedArchive& after = *now.compared;
    Report report(out, line.json);
    for (const ArchiveChange& change : compareArchives(before, after)) {
        switch (change.kind) {
        case ChangeKind::Changed:
            report.changed({before, change.old}, {after, change.now});
            break;
        case ChangeKind::OnlyInOld:
            report.onlyIn("old", {before, change.old});
            break;
        case ChangeKind::Moved:
            report.moved({before, change.old}, {after, change.now});
            break;
        case ChangeKind::OnlyInNew:
            report.onlyIn("new", {after, change.now});
            break;
        }
    }
    // Flushing first brings out errors of text still held in the stream. A failed write outranks
    // the result, as the report may be cut short.
    out.flush();
    if (!out) {
        progress.report("Stream write error");
        return Trouble;
    }
    return report.differ() ? Differ : Same;
}

} // namespace tarnvik::cli
