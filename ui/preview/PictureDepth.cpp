#include "PictureDepth.h"

#include <algorithm>
#include <optional>

namespace tarnvik::ui::preview {

namespace {

unsigned byteAt(QByteArrayView bytes, qsizetype at) {
    return static_cast<unsigned char>(bytes[at]);
}

unsigned le16(QByteArrayView bytes, qsizetype at) {
    return byteAt(bytes, at) | byteAt(bytes, at + 1) << 8;
}

// The info header's size, then its bit count: at 24 in the old OS/2 header
// of 12 bytes, at 28 in all the later ones.
std::optional<int> bmpDepth(QByteArrayView bytes) {
    if (bytes.size() < 30)
        return std::nullopt;
    return static_cast<int>(le16(bytes, byteAt(bytes, 14) == 12 ? 24 : 28));
}

// IHDR, the first chunk: the bits of a sample, and the colour type that
// says how many samples a pixel has (a palette's pixel is one index).
std::optional<int> pngDepth(QByteArrayView bytes) {
    if (bytes.size() < 26 || bytes.sliced(12, 4) != "IHDR")
        return std::nullopt;
    const int bits = static_cast<int>(byteAt(bytes, 24));
    switch (byteAt(bytes, 25)) {
    case 0:
    case 3:
        return bits;
    case 2:
        return 3 * bits;
    case 4:
        return 2 * bits;
    case 6:
        return 4 * bits;
    default:
        return std::nullopt;
    }
}

// The screen's colour table, where there is one, holds 2^bits colours.
std::optional<int> gifDepth(QByteArrayView bytes) {
    if (bytes.size() < 13 || !(byteAt(bytes, 10) & 0x80))
        return std::nullopt;
    return static_cast<int>((byteAt(bytes, 10) & 7) + 1);
}

std::optional<int> tgaDepth(QByteArrayView bytes) {
    if (bytes.size() < 18)
        return std::nullopt;
    return static_cast<int>(byteAt(bytes, 16));
}

// Without a header to read, the decoded picture tells what it can: one
// without alpha decodes to 32 bits but holds 24.
int decodedDepth(const QImage& image) {
    switch (image.format()) {
    case QImage::Format_RGB32:
    case QImage::Format_RGB888:
        return 24;
    default:
        return image.depth();
    }
}

} // namespace

int storedDepth(QByteArrayView bytes, const QByteArray& format, const QImage& decoded) {
    std::optional<int> depth;
    if (format == "bmp")
        depth = bmpDepth(bytes);
    else if (format == "png")
        depth = pngDepth(bytes);
    else if (format == "gif")
        depth = gifDepth(bytes);
    else if (format == "tga")
        depth = tgaDepth(bytes);
    return depth.value_or(format == "gif" ? std::min(8, decoded.depth()) : decodedDepth(decoded));
}

} // namespace tarnvik::ui::preview
