#include "ArchiveFile.h"

#include "ArchiveError.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tarnvik {

ArchiveFile::ArchiveFile(const std::string& path)
    : fd_(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK)) {
    if (fd_ < 0)
        throw ArchiveError::cannotOpen(path);
    struct stat status {};
    if (::fstat(fd_, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(fd_);
        throw ArchiveError::cannotOpen(path);
    }
    size_ = static_cast<std::uint64_t>(status.st_size);
}

ArchiveFile::~ArchiveFile() {
    ::close(fd_);
}

std::size_t ArchiveFile::readAt(std::uint64_t position, void* buffer, std::size_t count) const {
    auto* bytes = static_cast<char*>(buffer);
    std::size_t done = 0;
    while (done < count) {
        const ssize_t n =
            ::pread(fd_, bytes + done, count - done, static_cast<off_t>(position + done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        done += static_cast<std::size_t>(n);
    }
    return done;
}

} // namespace tarnvik
