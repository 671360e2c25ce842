#include "ExtractEntry.h"

#include "ArchiveError.h"
#include "ArchiveFile.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace tarnvik {

namespace {

constexpr std::uint32_t ChunkSize = 61440;

// The output file, created anew or emptied. It refuses to be the archive
// itself, which emptying would destroy while it is being read. A new file is
// not truncated: on ext4 that would make closing it wait for its writeback.
class OutputFile {
public:
    OutputFile(const std::string& fileName, const ArchiveFile& archive)
        : fd_(::open(fileName.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NONBLOCK, 0666)) {
        if (fd_ < 0)
            throw ArchiveError::cannotCreate(fileName);
        struct stat output {};
        struct stat input {};
        const bool ok = ::fstat(fd_, &output) == 0 && ::fstat(archive.descriptor(), &input) == 0 &&
                        !(output.st_dev == input.st_dev && output.st_ino == input.st_ino) &&
                        (output.st_size == 0 || ::ftruncate(fd_, 0) == 0);
        regular_ = S_ISREG(output.st_mode);
        if (!ok) {
            ::close(fd_);
            throw ArchiveError::cannotCreate(fileName);
        }
        ::fcntl(fd_, F_SETFL, ::fcntl(fd_, F_GETFL) & ~O_NONBLOCK);
    }
    ~OutputFile() { ::close(fd_); }
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    int descriptor() const { return fd_; }
    bool isRegular() const { return regular_; }

private:
    int fd_;
    bool regular_ = false;
};

// Copies through a buffer of our own, chunk by chunk: reads each chunk whole,
// then writes it whole, so a short read leaves only whole chunks behind.
void copyBuffered(const ArchiveFile& archive, int output, std::uint64_t position,
                  std::uint32_t size) {
    std::unique_ptr<char[]> buffer(new char[std::min(size, ChunkSize)]);
    for (std::uint32_t remaining = size; remaining > 0;) {
        const std::uint32_t count = std::min(remaining, ChunkSize);
        if (archive.readAt(position, buffer.get(), count) != count)
            throw ArchiveError::readError();
        for (std::uint32_t done = 0; done < count;) {
            const ssize_t n = ::write(output, buffer.get() + done, count - done);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                throw ArchiveError::writeError();
            done += static_cast<std::uint32_t>(n);
        }
        position += count;
        remaining -= count;
    }
}

// Lets the kernel copy as much as it will, without passing the bytes through
// our memory. Returns how many bytes it copied: less than `size` at the
// archive's end, on a failure, or where the file systems cannot.
std::uint32_t copyInKernel(const ArchiveFile& archive, int output, std::uint64_t position,
                           std::uint32_t size) {
    auto from = static_cast<off_t>(position);
    std::uint32_t done = 0;
    while (done < size) {
        const ssize_t n =
            ::copy_file_range(archive.descriptor(), &from, output, nullptr, size - done, 0);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        done += static_cast<std::uint32_t>(n);
    }
    return done;
}

} // namespace

void ExtractEntry(const ArchiveFile& archive, const TEntryLocation& location,
                  const std::string& fileName) {
    OutputFile output(fileName, archive);
    std::uint32_t done = output.isRegular() ? copyInKernel(archive, output.descriptor(),
                                                           location.Offset, location.Size)
                                            : 0;
    if (done == location.Size)
        return;
    // Finish chunk by chunk from the last whole chunk the kernel copied: that
    // keeps only whole chunks and tells a read failure from a write failure.
    done -= done % ChunkSize;
    if (output.isRegular() && (::ftruncate(output.descriptor(), done) != 0 ||
                               ::lseek(output.descriptor(), done, SEEK_SET) < 0))
        throw ArchiveError::writeError();
    copyBuffered(archive, output.descriptor(), std::uint64_t{location.Offset} + done,
                 location.Size - done);
}

} // namespace tarnvik
