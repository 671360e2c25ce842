/*
 * Slides a window of at most held_ open folders along a chain whose first folder stays open. push
 * closes the window's top folder, keep cuts the chain's end, and reach reopens the window if that
 * cut left the deepest folder closed, so call reach before using its handle.
 */
#include "FolderStack.h"

#include "ArchiveError.h"

#include <algorithm>
#include <cstdint>

namespace tarnvik {

FolderStack::FolderStack(std::size_t held) : held_(std::max<std::size_t>(held, 1)) {}

void FolderStack::push(Folder folder) {
    folders_.push_back(std::move(folder));
    if (folders_.size() - firstHeld_ > held_)
        folders_[firstHeld_++].handle = platform::Handle();
}

void FolderStack::keep(std::size_t count) {
    folders_.erase(folders_.begin() + static_cast<std::ptrdiff_t>(count), folders_.end());
    firstHeld_ = std::min(firstHeld_, folders_.size());
}

std::error_code FolderStack::reach(std::string_view path) {
    if (folders_.back().handle.valid())
        return {};
    const std::size_t deepest = folders_.size() - 1;
    // With held_ 2 and deepest 5, levels 4 and 5 are opened.
    const std::size_t first = deepest >= held_ ? deepest + 1 - held_ : 1;
    // The first from the output folder in one step, the others each from the
    // one above.
    std::size_t from = 0;
    for (std::size_t level = first; level <= deepest; ++level) {
        // Skips the "/" after the parent's path: in "a/b", from level 1 (length 1), start is 2.
        const std::size_t start = from == 0 ? 0 : folders_[from].pathLength + 1;
        std::error_code error;
        platform::Handle folder = platform::openFolderBelow(
            folders_[from].handle, path.substr(start, folders_[level].pathLength - start), error);
        platform::FileIdentity identity;
        std::uint64_t size = 0;
        if (!error)
            error = platform::identify(folder, identity, size);
        if (!error && identity != folders_[level].identity)
            error = ExtractionErrc::FolderReplaced;
        if (error) {
            // Closed again so that firstHeld_, still unchanged, stays true and a later call starts
            // afresh.
            for (std::size_t opened = first; opened < level; ++opened)
                folders_[opened].handle = platform::Handle();
            return error;
        }
        folders_[level].handle = std::move(folder);
        from = level;
    }
    firstHeld_ = first;
    return {};
}

} // namespace tarnvik
