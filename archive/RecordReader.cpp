#include "RecordReader.h"

#include "ArchiveFile.h"

#include <algorithm>

namespace tarnvik {

namespace {
// Small enough to come from the heap and be reused by the next load, large
// enough that the system calls do not count.
constexpr std::uint64_t MaxBlockSize = 1 << 17;
} // namespace

RecordReader::RecordReader(const ArchiveFile& file, std::uint64_t position, std::size_t recordSize,
                           std::uint64_t expectedBytes)
    : file_(file), filePosition_(position), recordSize_(recordSize),
      blockSize_(static_cast<std::size_t>(std::clamp<std::uint64_t>(
          std::min(expectedBytes, file.size() > position ? file.size() - position : 0), recordSize,
          MaxBlockSize / recordSize * recordSize))),
      block_(new unsigned char[blockSize_]) {}

bool RecordReader::refill() {
    if (atEnd_)
        return false;
    std::copy(block_.get() + begin_, block_.get() + end_, block_.get());
    end_ -= begin_;
    begin_ = 0;
    const std::size_t got = file_.readAt(filePosition_, block_.get() + end_, blockSize_ - end_);
    filePosition_ += got;
    end_ += got;
    atEnd_ = end_ < blockSize_;
    return end_ >= recordSize_;
}

} // namespace tarnvik
