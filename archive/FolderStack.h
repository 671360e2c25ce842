#pragma once

#include "Platform.h"

#include <cstddef>
#include <string_view>
#include <system_error>
#include <vector>

namespace tarnvik {

// The folders an extraction is in, from the output folder down to the one it
// writes in (or a comparison, from the folder compared down to the one it
// reads in), of which only the output folder and the deepest few are held
// open: a descriptor for every level would run out on a deep tree long before
// the file system does. A folder let go is opened again when the extraction
// comes back to it, from the output folder and never through a link
// (platform::openFolderBelow), and taken only while it is the very folder it
// was: one moved away, or replaced by another, is not written in.
class FolderStack {
public:
    struct Folder {
        platform::Handle handle;
        platform::FileIdentity identity;
        // Its path below the output folder, names joined with "/": a prefix of
        // the output path of every step below it.
        std::size_t pathLength = 0;
        bool made = false;    // by this extraction
        bool clashed = false; // a file was found in the way in it
    };

    // At most `held` folders below the output folder open at once, at least 1.
    explicit FolderStack(std::size_t held);

    // The output folder first, then each folder below the one before.
    void push(Folder folder);
    // Leaves the folders past the first `count`.
    void keep(std::size_t count);
    const Folder& deepest() const { return folders_.back(); }
    void markClashed() { folders_.back().clashed = true; }
    // Opens the deepest folder again where it was let go, with those above
    // it, up to the number held, so that coming back up a level or two costs
    // nothing. `path` starts with the deepest folder's path.
    std::error_code reach(std::string_view path);

private:
    std::vector<Folder> folders_;
    std::size_t held_;
    // The folders from here to the deepest are open, and above it only the
    // output folder: folders are let go from the top down.
    std::size_t firstHeld_ = 1;
};

} // namespace tarnvik
