#pragma once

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
    ~ArchiveFile();
    ArchiveFile(const ArchiveFile&) = delete;
    ArchiveFile& operator=(const ArchiveFile&) = delete;

    // Reads up to `count` bytes at `position`; fewer only at the end of the
    // file or on a read failure. Returns the number of bytes read.
    std::size_t readAt(std::uint64_t position, void* buffer, std::size_t count) const;

    int descriptor() const { return fd_; }
    // The file's length when it was opened.
    std::uint64_t size() const { return size_; }

private:
    int fd_;
    std::uint64_t size_ = 0;
};

} // namespace tarnvik
