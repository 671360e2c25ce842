#include "PictureEnd.h"

#include <cstdint>
#include <cstdlib>

namespace tarnvik::ui::preview {

namespace {

unsigned byteAt(const QByteArray& bytes, qsizetype at) {
    return static_cast<unsigned char>(bytes[at]);
}

std::uint32_t le32(const QByteArray& bytes, qsizetype at) {
    return byteAt(bytes, at) | byteAt(bytes, at + 1) << 8 | byteAt(bytes, at + 2) << 16 |
           std::uint32_t{byteAt(bytes, at + 3)} << 24;
}

std::uint32_t be32(const QByteArray& bytes, qsizetype at) {
    return std::uint32_t{byteAt(bytes, at)} << 24 | byteAt(bytes, at + 1) << 16 |
           byteAt(bytes, at + 2) << 8 | byteAt(bytes, at + 3);
}

// Length, type, data and CRC of each chunk, after the 8-byte signature.
bool pngEndsEarly(const QByteArray& bytes) {
    std::uint64_t at = 8;
    while (at + 12 <= std::uint64_t(bytes.size())) {
        const std::uint64_t length = be32(bytes, qsizetype(at));
        const bool last = bytes.sliced(qsizetype(at) + 4, 4) == "IEND";
        at += 12 + length;
        if (last)
            return at > std::uint64_t(bytes.size());
    }
    return true;
}

// Sub-blocks, each led by its length, up to an empty one; the offset after
// them, or past the end where they run out.
qsizetype skipSubBlocks(const QByteArray& bytes, qsizetype at) {
    while (at < bytes.size()) {
        const unsigned length = byteAt(bytes, at);
        at += 1 + length;
        if (length == 0)
            return at;
    }
    return bytes.size() + 1;
}

// The header, the screen's colour table, then extensions and images up to
// the trailer.
bool gifEndsEarly(const QByteArray& bytes) {
    constexpr qsizetype ScreenEnd = 13;
    if (bytes.size() < ScreenEnd)
        return true;
    const auto tableBytes = [&](qsizetype flagsAt) {
        const unsigned flags = byteAt(bytes, flagsAt);
        return flags & 0x80 ? qsizetype{3} << ((flags & 7) + 1) : 0;
    };
    qsizetype at = ScreenEnd + tableBytes(10);
    while (at < bytes.size()) {
        switch (byteAt(bytes, at)) {
        case 0x3B:
            return false;
        case 0x21:
            at = skipSubBlocks(bytes, at + 2);
            break;
        case 0x2C:
            if (at + 10 > bytes.size())
                return true;
            at = skipSubBlocks(bytes, at + 11 + tableBytes(at + 9));
            break;
        default:
            return false;
        }
    }
    return true;
}

// The rows of an uncompressed BMP (plain or with bit fields) with a header
// of at least Windows 3's 40 bytes.
bool bmpEndsEarly(const QByteArray& bytes) {
    constexpr qsizetype InfoHeaderEnd = 54;
    if (bytes.size() < InfoHeaderEnd || le32(bytes, 14) < 40)
        return false;
    const std::uint32_t compression = le32(bytes, 30);
    if (compression != 0 && compression != 3)
        return false;
    const std::int64_t width = std::abs(std::int64_t{static_cast<std::int32_t>(le32(bytes, 18))});
    const std::int64_t height = std::abs(std::int64_t{static_cast<std::int32_t>(le32(bytes, 22))});
    const std::uint64_t bits = byteAt(bytes, 28) | byteAt(bytes, 29) << 8;
    const std::uint64_t rowBytes = (std::uint64_t(width) * bits + 31) / 32 * 4;
    return std::uint64_t(bytes.size()) < le32(bytes, 10) + rowBytes * std::uint64_t(height);
}

} // namespace

bool pictureEndsEarly(const QByteArray& bytes, const QByteArray& format) {
    if (format == "png")
        return pngEndsEarly(bytes);
    if (format == "gif")
        return gifEndsEarly(bytes);
    if (format == "bmp")
        return bmpEndsEarly(bytes);
    return false;
}

} // namespace tarnvik::ui::preview
