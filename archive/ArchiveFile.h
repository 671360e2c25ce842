#pragma once

#include "Platform.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace tarnvik {

// A read-only archive file, read at explicit positions. Only regular files
// open: a folder or a fifo would fail or block on the first read instead.
class ArchiveFile {
public:
    // Throws ArchiveError "Cannot open file <path>".
    explicit ArchiveFile(const std::string& path);

    // Reads up to `count` bytes at `position`; fewer only at the end of the
    // file. Returns the number of bytes read. A failing read throws
    // ArchiveError "Stream read error" with the system's reason.
    std::size_t readAt(std::uint64_t position, void* buffer, std::size_t count) const;

    const platform::Handle& handle() const { return file_; }
    // Which file it is, taken when it was opened: a file found under any
    // name later is this one exactly when this matches.
    const platform::FileIdentity& identity() const { return state_.identity; }
    // The file's length when it was opened.
    std::uint64_t size() const { return state_.size; }
    // The path it was opened by, for messages.
    const std::string& path() const { return path_; }
    // Whether the file is still as it was opened: not written, cut or grown
    // since, which its length and change time tell, and still the file that
    // `path` names, not renamed over or removed, which the open file alone
    // cannot tell. A file that cannot be looked at counts as changed.
    bool unchangedAt(const std::string& path) const;

private:
    platform::Handle file_;
    platform::FileState state_;
    std::string path_;
};

} // namespace tarnvik
