/*
 * Opens an archive, records its state at that moment, and turns platform error codes into
 * ArchiveError.
 */
#include "ArchiveFile.h"

#include "ArchiveError.h"

namespace tarnvik {

ArchiveFile::ArchiveFile(const std::string& path) : path_(path) {
    std::error_code error;
    file_ = platform::openForReading(platform::pathFromUtf8(path), error);
    // Described only after a successful open, so the first error is the one reported.
    if (!error)
        error = platform::describe(file_, state_);
    if (error)
        throw ArchiveError::cannotOpen(path, error);
}

std::size_t ArchiveFile::readAt(std::uint64_t position, void* buffer, std::size_t count) const {
    std::error_code error;
    const std::size_t done = platform::readAt(file_, position, buffer, count, error);
    if (error)
        throw ArchiveError::readError(error);
    return done;
}

bool ArchiveFile::unchangedAt(const std::string& path) const {
    // The handle reveals changes to the opened file, the path whether another took its name; both
    // must equal state_.
    platform::FileState open;
    platform::FileState named;
    return !platform::describe(file_, open) && open == state_ &&
           !platform::describeAt(platform::pathFromUtf8(path), named) && named == state_;
}

} // namespace tarnvik
