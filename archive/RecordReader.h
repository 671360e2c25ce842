#pragma once

#include <cstdint>
#include <memory>

namespace tarnvik {

class ArchiveFile;

// Hands out fixed-size directory records one after another, reading the file
// in large blocks. The first record the file cannot supply in full ends the
// reading for good.
class RecordReader {
public:
    // The block is no larger than `expectedBytes` nor than what the file holds
    // past `position`, so a small directory costs a small block, and so does a
    // header claiming a huge one in a small file.
    RecordReader(const ArchiveFile& file, std::uint64_t position, std::size_t recordSize,
                 std::uint64_t expectedBytes);

    // The next record, or null once the file has run short. Inline, as a
    // directory walk asks for each of up to millions of records.
    const unsigned char* next() {
        if (end_ - begin_ < recordSize_ && !refill()) {
            ranShort_ = true;
            return nullptr;
        }
        const unsigned char* record = block_.get() + begin_;
        begin_ += recordSize_;
        return record;
    }
    bool ranShort() const { return ranShort_; }

private:
    bool refill();

    const ArchiveFile& file_;
    std::uint64_t filePosition_;
    std::size_t recordSize_;
    std::size_t blockSize_;
    std::unique_ptr<unsigned char[]> block_;
    std::size_t begin_ = 0;
    std::size_t end_ = 0;
    bool atEnd_ = false;
    bool ranShort_ = false;
};

} // namespace tarnvik
