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
// itself, which emptying would destroy while it is being read.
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
                        (!S_ISREG(output.st_mode) || ::ftruncate(fd_, 0) == 0);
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

// Copies through a buffer of our own: reads each chunk whole, then writes it
// whole, so a short read leaves only whole chunks in the output.
class BufferedCopy {
public:
    BufferedCopy(const ArchiveFile& archive, int output, std::uint32_t size)
        : archive_(archive), output_(output), buffer_(new char[std::min(size, ChunkSize)]) {}

    void copyChunk(std::uint64_t position, std::uint32_t count) {
        if (archive_.readAt(position, buffer_.get(), count) != count)
            throw ArchiveError::readError();
        for (std::uint32_t done = 0; done < count;) {
            const ssize_t n = ::write(output_, buffer_.get() + done, count - done);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                throw ArchiveError::writeError();
            done += static_cast<std::uint32_t>(n);
        }
    }

private:
    const ArchiveFile& archive_;
    int output_;
    std::unique_ptr<char[]> buffer_;
};

// Lets the kernel copy the chunk without passing it through our memory. When
// it copies less than the whole chunk (the archive's end, or a file system
// that cannot), the output is set back to the chunk's start and the caller
// copies the chunk itself, which tells a read failure from a write failure.
bool copyChunkInKernel(const ArchiveFile& archive, int output, std::uint64_t position,
                       std::uint32_t count) {
    const off_t chunkStart = ::lseek(output, 0, SEEK_CUR);
    auto from = static_cast<off_t>(position);
    for (std::uint32_t done = 0; done < count;) {
        const ssize_t n =
            ::copy_file_range(archive.descriptor(), &from, output, nullptr, count - done, 0);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            if (::ftruncate(output, chunkStart) != 0 || ::lseek(output, chunkStart, SEEK_SET) < 0)
                throw ArchiveError::writeError();
            return false;
        }
        done += static_cast<std::uint32_t>(n);
    }
    return true;
}

} // namespace

void ExtractEntry(const ArchiveFile& archive, const TEntryLocation& location,
                  const std::string& fileName) {
    OutputFile output(fileName, archive);
    std::unique_ptr<BufferedCopy> buffered;
    bool inKernel = output.isRegular();
    std::uint64_t position = location.Offset;
    for (std::uint32_t remaining = location.Size; remaining > 0;) {
        const std::uint32_t count = std::min(remaining, ChunkSize);
        inKernel = inKernel && copyChunkInKernel(archive, output.descriptor(), position, count);
        if (!inKernel) {
            if (!buffered)
                buffered = std::make_unique<BufferedCopy>(archive, output.descriptor(), remaining);
            buffered->copyChunk(position, count);
        }
        position += count;
        remaining -= count;
    }
}

} // namespace tarnvik
