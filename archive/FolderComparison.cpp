#include "FolderComparison.h"

#include "ArchiveError.h"
#include "ArchiveFile.h"
#include "ExtractionPlan.h"
#include "FolderStack.h"
#include "Platform.h"
#include "Replacement.h"

#include <algorithm>
#include <map>
#include <optional>

namespace tarnvik {

namespace {

using platform::ItemKind;

// A folder's names and what each is, links not followed; sorted, so that the
// files without an entry come in the same order on every run.
using Listing = std::map<std::string, ItemKind>;

// Reads the whole folder at once, so that a folder need not stay open
// while the entries in it are compared.
Listing listed(const platform::Handle& folder, const std::string& path) {
    std::vector<platform::FolderItem> items;
    if (const std::error_code error = platform::listFolder(folder, items))
        throw ArchiveError::cannotOpen(path, error);
    Listing listing;
    for (platform::FolderItem& item : items)
        listing.emplace(std::move(item.name), item.kind);
    return listing;
}

// Folders held open on the way down: a few, and fewer where the process has
// few descriptors to spare; the others are opened again when the walk comes
// back to them.
std::size_t heldFolders() {
    return std::clamp<std::size_t>(platform::spareDescriptors() / 4, 1, 16);
}

std::string described(ItemKind found) {
    switch (found) {
    case ItemKind::File:
        return "a file";
    case ItemKind::Folder:
        return "a folder";
    case ItemKind::Link:
        return "a symbolic link";
    default:
        return "neither a file nor a folder";
    }
}

ReplacementError mismatch(const std::string& path, ItemKind found, TEntryKind expected) {
    return ReplacementError(path, ": is " + described(found) + " where the archive has a " +
                                      (expected == ekFolder ? "folder" : "file") +
                                      (found == ItemKind::Link ? "; links are not followed" : ""));
}

class FolderWalk {
public:
    FolderWalk(const ArchiveFile& archive, const EntryTree& tree, const std::string& folder,
               const ComparisonProgress& progress)
        : archive_(archive), tree_(tree), progress_(progress), folders_(heldFolders()),
          reader_(archive) {
        result_.folder = folder;
        while (result_.folder.size() > 1 && result_.folder.back() == '/')
            result_.folder.pop_back();
    }

    FolderComparison run() {
        std::error_code error;
        platform::Handle root =
            platform::openInputFolder(platform::pathFromUtf8(result_.folder), error);
        if (error)
            throw ArchiveError::cannotOpen(result_.folder, error);
        frames_.push_back({{}, listed(root, result_.folder), true});
        folders_.push({std::move(root), {}, 0});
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
    // has not named yet. The frames on disk come first: below a folder that
    // is missing nothing is.
    struct Frame {
        std::string relative; // below the compared folder, "" for itself
        Listing listing;
        bool onDisk = false;
    };

    std::string below(const std::string& relative, const std::string& name) const {
        return relative.empty() ? name : relative + '/' + name;
    }
    std::string onDisk(const std::string& relative) const {
        return relative.empty() ? result_.folder : result_.folder + '/' + relative;
    }

    void visit(const ExtractionStep& step) {
        Frame& parent = frames_.back();
        const std::string relative = below(parent.relative, step.outputName);
        std::optional<ItemKind> found;
        if (const auto named = parent.listing.find(step.outputName);
            named != parent.listing.end()) {
            found = named->second;
            parent.listing.erase(named);
        }
        const TEntryKind kind = tree_.kind(step.node);
        if (kind == ekFolder) {
            if (!found)
                frames_.push_back({relative, {}, false});
            else if (*found == ItemKind::Folder)
                enter(step.outputName, relative);
            else
                throw mismatch(onDisk(relative), *found, kind);
            return;
        }
        if (!found) {
            ++result_.withoutFile;
            return;
        }
        if (*found == ItemKind::Other)
            throw ArchiveError::cannotOpen(onDisk(relative), ExtractionErrc::NotARegularFile);
        if (*found != ItemKind::File)
            throw mismatch(onDisk(relative), *found, kind);
        compare(step.node, step.outputName, relative);
    }

    // The folder of the deepest frame, which is on disk, opened again from
    // the compared folder if it was let go.
    const platform::Handle& heldFolder() {
        const std::string& relative = frames_.back().relative;
        if (const std::error_code error = folders_.reach(relative))
            throw ArchiveError::cannotOpen(onDisk(relative), error);
        return folders_.deepest().handle;
    }

    // The folder `name` in the deepest frame's folder, as the next frame.
    void enter(const std::string& name, const std::string& relative) {
        std::error_code error;
        platform::Handle folder = platform::openFolderBelow(heldFolder(), name, error);
        platform::FileIdentity identity;
        std::uint64_t size = 0;
        if (!error)
            error = platform::identify(folder, identity, size);
        // Something else than the folder listed is there now.
        if (error == std::errc::file_exists)
            error = ExtractionErrc::FolderReplaced;
        if (error)
            throw ArchiveError::cannotOpen(onDisk(relative), error);
        Listing listing = listed(folder, onDisk(relative));
        folders_.push({std::move(folder), identity, relative.size()});
        frames_.push_back({relative, std::move(listing), true});
    }

    void compare(NodeId entry, const std::string& name, const std::string& relative) {
        const std::string path = onDisk(relative);
        std::error_code error;
        const platform::Handle file = platform::openFileAt(heldFolder(), name, error);
        // A link put where the file was listed.
        if (error == std::errc::too_many_symbolic_link_levels)
            throw mismatch(path, ItemKind::Link, ekFile);
        if (error)
            throw ArchiveError::cannotOpen(path, error);
        const TEntryLocation& location = *tree_.location(entry);
        SourceBytes bytes = reader_.read(file, path, &location);
        // An entry that runs past the end of the archive holds no file's
        // bytes.
        if (bytes.stored && bytes.size == location.Size &&
            std::uint64_t{location.Offset} + location.Size <= archive_.size())
            result_.same.push_back(entry);
        else
            result_.differing.push_back({std::move(bytes), entry, path, relative});
        ++filesDone_;
        bytesDone_ += location.Size;
        if (progress_ && !progress_(filesDone_, bytesDone_))
            throw ComparisonCancelled();
    }

    // Ends the folders at `depth` and below: all their entries are named.
    void leaveBelow(std::uint32_t depth) {
        while (frames_.size() > depth) {
            finish(frames_.back());
            if (frames_.back().onDisk)
                folders_.keep(frames_.size() - 1);
            frames_.pop_back();
        }
    }

    // What is left in the deepest frame's folder is no entry's: its files,
    // and those in the folders below it, are listed.
    void finish(const Frame& frame) {
        if (frame.listing.empty())
            return;
        const platform::Handle& folder = heldFolder();
        const std::size_t start = frame.relative.empty() ? 0 : frame.relative.size() + 1;
        std::vector<std::pair<std::string, ItemKind>> pending;
        for (auto name = frame.listing.rbegin(); name != frame.listing.rend(); ++name)
            pending.emplace_back(below(frame.relative, name->first), name->second);
        while (!pending.empty()) {
            const auto [relative, found] = std::move(pending.back());
            pending.pop_back();
            if (found != ItemKind::Folder) {
                result_.withoutEntry.push_back(onDisk(relative));
                continue;
            }
            // A folder no entry has that cannot be read, such as lost+found,
            // is listed itself: nothing in it would be put back anyway.
            std::error_code error;
            const platform::Handle inside =
                platform::openFolderBelow(folder, std::string_view(relative).substr(start), error);
            std::vector<platform::FolderItem> items;
            if (!error)
                error = platform::listFolder(inside, items);
            if (error) {
                result_.withoutEntry.push_back(onDisk(relative) + '/');
                continue;
            }
            std::sort(items.begin(), items.end(),
                      [](const auto& a, const auto& b) { return a.name > b.name; });
            for (platform::FolderItem& item : items)
                pending.emplace_back(below(relative, item.name), item.kind);
        }
    }

    const ArchiveFile& archive_;
    const EntryTree& tree_;
    const ComparisonProgress& progress_;
    std::vector<Frame> frames_;
    FolderStack folders_;
    SourceReader reader_;
    FolderComparison result_;
    std::uint64_t filesDone_ = 0;
    std::uint64_t bytesDone_ = 0;
};

} // namespace

FolderComparison compareWithFolder(const ArchiveFile& archive, const EntryTree& tree,
                                   const std::string& folder, const ComparisonProgress& progress) {
    return FolderWalk(archive, tree, folder, progress).run();
}

} // namespace tarnvik
