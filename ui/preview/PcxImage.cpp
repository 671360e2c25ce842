/*
 * Recognises and decodes PCX pictures into a QImage, giving an error text in place of an image
 * when it cannot. decodePcx checks the header's form, then its claimed sizes against fixed limits
 * and the data's length, and only then unpacks all scan lines into one block. The pixel loops
 * index that block without further checks, so they depend on every earlier test, including the one
 * that the data did not end early.
 */
#include "PcxImage.h"

#include <QCoreApplication>
#include <cstdint>
#include <vector>

namespace tarnvik::ui::preview {

namespace {

constexpr qsizetype HeaderSize = 128;
// One marker byte and 256 colours of three bytes each, at the very end of the data.
constexpr qsizetype PaletteSize = 769;
// The largest picture decoded, and the most its planes may unpack to, so that
// a header cannot ask for gigabytes.
constexpr qint64 MaxPixels = 64 << 20;
constexpr std::uint64_t MaxUnpackedBytes = 256u << 20;
// The most bytes one run (a count byte and a value) unpacks to.
constexpr std::uint64_t LongestRun = 63;

unsigned byteAt(QByteArrayView bytes, qsizetype at) {
    return static_cast<unsigned char>(bytes[at]);
}

unsigned le16(QByteArrayView bytes, qsizetype at) {
    return byteAt(bytes, at) | byteAt(bytes, at + 1) << 8;
}

struct Header {
    unsigned bitsPerPlane;
    unsigned planes;
    unsigned bytesPerLine;
    int width;
    int height;
};

// Reads up to byte 67, so the caller must have checked the length. The corners are inclusive,
// hence the + 1: left 0 and right 639 give a width of 640. A right edge left of the left one gives
// zero or less, which isPcx refuses.
Header readHeader(QByteArrayView bytes) {
    return {byteAt(bytes, 3), byteAt(bytes, 65), le16(bytes, 66),
            static_cast<int>(le16(bytes, 8)) - static_cast<int>(le16(bytes, 4)) + 1,
            static_cast<int>(le16(bytes, 10)) - static_cast<int>(le16(bytes, 6)) + 1};
}

// Run-length decoding of all scan lines: a byte with its two top bits set
// repeats the next byte by its low six bits. Returns fewer bytes than asked
// when the data ends early.
std::vector<unsigned char> unpack(QByteArrayView data, std::size_t wanted) {
    // The bytes C3 05 07 unpack to 05 05 05 07. A literal value of C0 or more has to be written as
    // a run of one, such as C1 FF.
    std::vector<unsigned char> out;
    out.reserve(wanted);
    for (qsizetype at = 0; at < data.size() && out.size() < wanted;) {
        unsigned value = byteAt(data, at++);
        std::size_t count = 1;
        if ((value & 0xC0) == 0xC0) {
            // A count byte with no value after it ends the decoding, and the caller sees the
            // shortfall.
            if (at >= data.size())
                break;
            count = value & 0x3F;
            value = byteAt(data, at++);
        }
        // Runs may cross from one scan line into the next; the last one is clipped so the output
        // never exceeds what was asked.
        out.insert(out.end(), std::min(count, wanted - out.size()),
                   static_cast<unsigned char>(value));
    }
    return out;
}

QString noRoom(const Header& h) {
    return QCoreApplication::translate("PreviewContent", "no memory for a picture of %1 x %2")
        .arg(h.width)
        .arg(h.height);
}

} // namespace

bool isPcx(QByteArrayView bytes) {
    // The length test comes first because the header reads below are not bounds-checked.
    if (bytes.size() < HeaderSize || byteAt(bytes, 0) != 0x0A || byteAt(bytes, 2) != 1)
        return false;
    const unsigned version = byteAt(bytes, 1);
    const Header header = readHeader(bytes);
    return (version == 0 || (version >= 2 && version <= 5)) &&
           (header.bitsPerPlane == 1 || header.bitsPerPlane == 2 || header.bitsPerPlane == 4 ||
            header.bitsPerPlane == 8) &&
           header.planes >= 1 && header.planes <= 4 && header.width > 0 && header.height > 0;
}

PcxResult decodePcx(QByteArrayView bytes) {
    if (!isPcx(bytes))
        return {{}, 0, QCoreApplication::translate("PreviewContent", "not a PCX picture")};
    const Header h = readHeader(bytes);
    const int depth = static_cast<int>(h.bitsPerPlane * h.planes);
    const bool indexed = h.bitsPerPlane == 8 && h.planes == 1;
    const bool rgb = h.bitsPerPlane == 8 && h.planes >= 3;
    const bool planar = h.bitsPerPlane == 1;
    if (!indexed && !rgb && !planar)
        return {{},
                depth,
                QCoreApplication::translate("PreviewContent",
                                            "PCX with %1 bits in %2 planes is not supported")
                    .arg(h.bitsPerPlane)
                    .arg(h.planes)};
    // The second test makes each plane's line long enough for the width, which keeps the pixel
    // loops inside their line. At 1 bit, a width of 10 needs 2 bytes; with 1 byte, 8 < 10 and the
    // picture is refused.
    if (static_cast<qint64>(h.width) * h.height > MaxPixels ||
        std::uint64_t{h.bytesPerLine} * 8 < std::uint64_t(h.width) * h.bitsPerPlane)
        return {
            {},
            depth,
            QCoreApplication::translate("PreviewContent", "the PCX header's size is not possible")};

    const std::size_t lineBytes = std::size_t{h.bytesPerLine} * h.planes;
    // The palette counts only if its marker is in place, and is then cut from the data so that it
    // is not unpacked as pixels.
    const bool palette256 = indexed && bytes.size() >= HeaderSize + PaletteSize &&
                            byteAt(bytes, bytes.size() - PaletteSize) == 0x0C;
    const QByteArrayView data =
        bytes.sliced(HeaderSize, bytes.size() - HeaderSize - (palette256 ? PaletteSize : 0));
    // What the header claims is weighed before anything is reserved for it.
    const std::uint64_t unpacked = std::uint64_t{lineBytes} * std::uint64_t(h.height);
    if (unpacked > MaxUnpackedBytes)
        return {{},
                depth,
                QCoreApplication::translate(
                    "PreviewContent",
                    "the PCX header claims %1 bytes of pixels, more than the %2 a "
                    "preview decodes")
                    .arg(unpacked)
                    .arg(MaxUnpackedBytes)};
    // Every two bytes give at most one longest run, an odd last byte being counted as a full pair:
    // 100 bytes can hold no more than 50 * 63 = 3150.
    if (unpacked > (std::uint64_t(data.size()) + 1) / 2 * LongestRun)
        return {{},
                depth,
                QCoreApplication::translate(
                    "PreviewContent",
                    "the PCX header claims %1 bytes of pixels, more than its %2 bytes "
                    "of data can hold")
                    .arg(unpacked)
                    .arg(data.size())};
    const std::vector<unsigned char> pixels = unpack(data, unpacked);
    if (pixels.size() < unpacked)
        return {{},
                depth,
                QCoreApplication::translate("PreviewContent", "the PCX picture's data ends early")};

    if (indexed) {
        QImage image(h.width, h.height, QImage::Format_Indexed8);
        if (image.isNull())
            return {{}, depth, noRoom(h)};
        QList<QRgb> colours(256);
        for (int i = 0; i < 256; ++i) {
            // Skips the marker byte. Without a palette this offset goes unread, and the value
            // itself becomes a grey level.
            const qsizetype at = bytes.size() - 768 + 3 * i;
            colours[i] = palette256
                             ? qRgb(byteAt(bytes, at), byteAt(bytes, at + 1), byteAt(bytes, at + 2))
                             : qRgb(i, i, i);
        }
        image.setColorTable(colours);
        // Copied line by line because the file's lines and QImage's may be padded differently.
        for (int y = 0; y < h.height; ++y)
            std::copy_n(pixels.data() + y * lineBytes, h.width, image.scanLine(y));
        return {image, depth, {}};
    }

    QImage image(h.width, h.height, QImage::Format_RGB32);
    if (image.isNull())
        return {{}, depth, noRoom(h)};
    for (int y = 0; y < h.height; ++y) {
        const unsigned char* line = pixels.data() + y * lineBytes;
        auto* out = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < h.width; ++x) {
            if (rgb) {
                // Each line holds its red, green and blue planes one after the other; a fourth
                // plane is ignored.
                out[x] = qRgb(line[x], line[h.bytesPerLine + x], line[2 * h.bytesPerLine + x]);
                continue;
            }
            // One bit of the colour's index from each plane, the first plane lowest.
            unsigned index = 0;
            // The leftmost pixel is the top bit: x = 10 is byte 1, shifted right by 5. Bits 1, 0,
            // 1, 1 from four planes give 1 + 4 + 8 = 13.
            for (unsigned plane = 0; plane < h.planes; ++plane)
                index |= (line[plane * h.bytesPerLine + x / 8] >> (7 - x % 8) & 1) << plane;
            // A single plane is plain black and white. Otherwise the colours come from the header:
            // index 13 starts at byte 55, and the highest, 15, ends at byte 63, well within it.
            out[x] = h.planes == 1
                         ? (index ? qRgb(255, 255, 255) : qRgb(0, 0, 0))
                         : qRgb(byteAt(bytes, 16 + 3 * index), byteAt(bytes, 17 + 3 * index),
                                byteAt(bytes, 18 + 3 * index));
        }
    }
    return {image, depth, {}};
}

} // namespace tarnvik::ui::preview
