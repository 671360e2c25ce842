#include "ArchiveWalk.h"

#include "archive/Platform.h"

#include <algorithm>
#include <vector>

namespace tarnvik::cli {

namespace {

namespace fs = std::filesystem;

struct Entry {
    fs::path path;
    bool folder = false;
    std::optional<ArchiveKind> kind;
};

// A folder's entries in name order: its folders and the archives among its
// files; null when the folder cannot be read.
std::optional<std::vector<Entry>>
readFolder(const fs::path& folder, std::optional<ArchiveKind> onlyKind, std::error_code& error) {
    std::vector<Entry> entries;
    fs::directory_iterator it(folder, error);
    for (; !error && it != fs::directory_iterator(); it.increment(error)) {
        std::error_code ignored;
        // Not a link: the folder is walked below; a link: only a file it
        // leads to counts.
        if (it->is_directory(ignored) && !it->is_symlink(ignored)) {
            entries.push_back({it->path(), true, std::nullopt});
            continue;
        }
        const std::optional<ArchiveKind> kind =
            archiveKindFromName(platform::utf8FromPath(it->path().filename()));
        if (kind && (!onlyKind || kind == onlyKind) && it->is_regular_file(ignored))
            entries.push_back({it->path(), false, kind});
    }
    if (error)
        return std::nullopt;
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        return a.path.filename().native() < b.path.filename().native();
    });
    return entries;
}

} // namespace

void walkArchives(const fs::path& top, std::optional<ArchiveKind> onlyKind,
                  const std::function<void(const fs::path&, ArchiveKind)>& found,
                  const std::function<void(const fs::path&, std::error_code)>& failed) {
    // One level of entries still to visit for each folder on the way down,
    // kept in reverse so that the next one is at the back; no recursion, as
    // folders may nest as deep as the file system lets them.
    std::vector<std::vector<Entry>> pending;
    const auto enter = [&](const fs::path& folder) {
        std::error_code error;
        std::optional<std::vector<Entry>> entries = readFolder(folder, onlyKind, error);
        if (!entries) {
            failed(folder, error);
            return;
        }
        std::reverse(entries->begin(), entries->end());
        pending.push_back(std::move(*entries));
    };
    enter(top);
    while (!pending.empty()) {
        if (pending.back().empty()) {
            pending.pop_back();
            continue;
        }
        const Entry entry = std::move(pending.back().back());
        pending.back().pop_back();
        if (entry.folder)
            enter(entry.path);
        else
            found(entry.path, *entry.kind);
    }
}

} // namespace tarnvik::cli
