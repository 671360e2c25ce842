#include "FolderComparison.h"

#include "ArchiveError.h"
#include "ArchiveFile.h"
#include "ExtractionPlan.h"
#include "Platform.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>

namespace tarnvik {

namespace {

constexpr std::size_t ChunkSize = 1 << 18;

enum class OnDisk { Missing, File, Folder, Link, Other };

// A folder's names and what each is, links not followed; sorted, so that the
// files without an entry come in the same order on every run.
using Listing = std::map<std::string, OnDisk>;

OnDisk kindOf(const std::filesystem::file_status& status) {
    switch (status.type()) {
    case std::filesystem::file_type::regular:
        return OnDisk::File;
    case std::filesystem::file_type::directory:
        return OnDisk::Folder;
    case std::filesystem::file_type::symlink:
        return OnDisk::Link;
    default:
        return OnDisk::Other;
    }
}

// Reads the whole folder at once and lets it go, so that a deep tree holds
// no descriptor per level.
Listing listFolder(const std::string& path) {
    Listing listing;
    std::error_code error;
    std::filesystem::directory_iterator entry(platform::pathFromUtf8(path), error);
    for (; !error && entry != std::filesystem::directory_iterator(); entry.increment(error)) {
        const std::filesystem::file_status status = entry->symlink_status(error);
        if (error)
            break;
        listing.emplace(platform::utf8FromPath(entry->path().filename()), kindOf(status));
    }
    if (error)
        throw ArchiveError::cannotOpen(path, error);
    return listing;
}

std::string described(OnDisk found) {
    switch (found) {
    case OnDisk::File:
        return "a file";
    case OnDisk::Folder:
        return "a folder";
    case OnDisk::Link:
        return "a symbolic link";
    default:
        return "neither a file nor a folder";
    }
}

ReplacementError mismatch(const std::string& path, OnDisk found, TEntryKind expected) {
    return ReplacementError(path + ": is " + described(found) + " where the archive has a " +
                            (expected == ekFolder ? "folder" : "file") +
                            (found == OnDisk::Link ? "; links are not followed" : ""));
}

// Whether the file at `path` holds the entry's bytes exactly; an entry that
// runs past the end of the archive holds no file's bytes.
bool holdsEntry(const ArchiveFile& archive, const TEntryLocation& location, const std::string& path,
                std::uint64_t& size) {
    std::error_code error;
    const platform::Handle file = platform::openForReading(platform::pathFromUtf8(path), error);
    if (error)
        throw ArchiveError::cannotOpen(path, error);
    platform::FileIdentity identity;
    if (const std::error_code failure = platform::identify(file, identity, size))
        throw ArchiveError::cannotOpen(path, failure);
    if (size != location.Size || std::uint64_t{location.Offset} + location.Size > archive.size())
        return false;
    const std::unique_ptr<char[]> buffer(new char[2 * ChunkSize]);
    char* const stored = buffer.get() + ChunkSize;
    for (std::uint64_t done = 0; done < size;) {
        const auto count =
            static_cast<std::size_t>(std::min<std::uint64_t>(size - done, ChunkSize));
        if (platform::readAt(file, done, buffer.get(), count, error) != count)
            throw error ? ArchiveError::readError(error) : ArchiveError::readError();
        if (archive.readAt(location.Offset + done, stored, count) != count)
            return false;
        if (!std::equal(buffer.get(), buffer.get() + count, stored))
            return false;
        done += count;
    }
    // A file that grew since it was measured holds more than the entry.
    char more = 0;
    const std::size_t extra = platform::readAt(file, size, &more, 1, error);
    if (error)
        throw ArchiveError::readError(error);
    return extra == 0;
}

class FolderWalk {
public:
    FolderWalk(const ArchiveFile& archive, const EntryTree& tree, const std::string& folder,
               const ComparisonProgress& progress)
        : archive_(archive), tree_(tree), folder_(folder), progress_(progress) {
        while (folder_.size() > 1 && folder_.back() == '/')
            folder_.pop_back();
    }

    FolderComparison run() {
        frames_.push_back({{}, listFolder(folder_), true});
        for (const ExtractionStep& step : planExtraction(tree_, {}).steps) {
            leaveBelow(step.depth);
            visit(step);
        }
        leaveBelow(1);
        finish(frames_.back());
        return std::move(result_);
    }

private:
    // A folder of the plan, and what its folder on disk holds that the plan
    // has not named yet.
    struct Frame {
        std::string relative; // below the compared folder, "" for itself
        Listing listing;
        bool onDisk = false;
    };

    std::string below(const std::string& relative, const std::string& name) const {
        return relative.empty() ? name : relative + '/' + name;
    }
    std::string onDisk(const std::string& relative) const {
        return relative.empty() ? folder_ : folder_ + '/' + relative;
    }

    void visit(const ExtractionStep& step) {
        Frame& parent = frames_.back();
        const std::string relative = below(parent.relative, step.outputName);
        OnDisk found = OnDisk::Missing;
        if (const auto named = parent.listing.find(step.outputName);
            named != parent.listing.end()) {
            found = named->second;
            parent.listing.erase(named);
        }
        const TEntryKind kind = tree_.kind(step.node);
        if (kind == ekFolder) {
            if (found == OnDisk::Folder)
                frames_.push_back({relative, listFolder(onDisk(relative)), true});
            else if (found == OnDisk::Missing)
                frames_.push_back({relative, {}, false});
            else
                throw mismatch(onDisk(relative), found, kind);
            return;
        }
        if (found == OnDisk::Missing) {
            ++result_.withoutFile;
            return;
        }
        if (found == OnDisk::Other)
            throw ArchiveError::cannotOpen(onDisk(relative), ExtractionErrc::NotARegularFile);
        if (found != OnDisk::File)
            throw mismatch(onDisk(relative), found, kind);
        compare(step.node, onDisk(relative));
    }

    void compare(NodeId entry, const std::string& path) {
        std::uint64_t size = 0;
        const TEntryLocation& location = *tree_.location(entry);
        if (holdsEntry(archive_, location, path, size))
            result_.same.push_back(entry);
        else
            result_.differing.push_back({entry, path, size});
        ++filesDone_;
        bytesDone_ += location.Size;
        if (progress_ && !progress_(filesDone_, bytesDone_))
            throw ComparisonCancelled();
    }

    // Ends the folders at `depth` and below: all their entries are named.
    void leaveBelow(std::uint32_t depth) {
        while (frames_.size() > depth) {
            finish(frames_.back());
            frames_.pop_back();
        }
    }

    // What is left in a folder is no entry's: its files, and those in the
    // folders below it, are listed.
    void finish(const Frame& frame) {
        std::vector<std::pair<std::string, OnDisk>> pending;
        for (auto name = frame.listing.rbegin(); name != frame.listing.rend(); ++name)
            pending.emplace_back(below(frame.relative, name->first), name->second);
        while (!pending.empty()) {
            const auto [relative, found] = std::move(pending.back());
            pending.pop_back();
            if (found != OnDisk::Folder) {
                result_.withoutEntry.push_back(onDisk(relative));
                continue;
            }
            // A folder no entry has that cannot be read, such as lost+found,
            // is listed itself: nothing in it would be put back anyway.
            Listing inside;
            try {
                inside = listFolder(onDisk(relative));
            } catch (const ArchiveError&) {
                result_.withoutEntry.push_back(onDisk(relative) + '/');
                continue;
            }
            for (auto name = inside.rbegin(); name != inside.rend(); ++name)
                pending.emplace_back(below(relative, name->first), name->second);
        }
    }

    const ArchiveFile& archive_;
    const EntryTree& tree_;
    std::string folder_;
    const ComparisonProgress& progress_;
    std::vector<Frame> frames_;
    FolderComparison result_;
    std::uint64_t filesDone_ = 0;
    std::uint64_t bytesDone_ = 0;
};

} // namespace

std::vector<EntryReplacement> FolderComparison::replacements() const {
    std::vector<EntryReplacement> all;
    all.reserve(differing.size());
    for (const Differing& file : differing)
        all.push_back({file.entry, file.file});
    return all;
}

FolderComparison compareWithFolder(const ArchiveFile& archive, const EntryTree& tree,
                                   const std::string& folder, const ComparisonProgress& progress) {
    return FolderWalk(archive, tree, folder, progress).run();
}

} // namespace tarnvik
