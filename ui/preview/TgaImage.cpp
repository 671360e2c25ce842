/*
 * Recognises and decodes TGA pictures held in memory. isTga judges by the header alone, and
 * decodeTga starts with the same test, so its later steps can count on a known image type and
 * pixel depth. It then works out where the colour map and the pixels begin, weighs the claimed
 * size against the data present, and only then allocates the image and fills it. A failure gives a
 * null image and a translated message.
 */
#include "TgaImage.h"

#include <QCoreApplication>
#include <algorithm>
#include <cstdint>

namespace tarnvik::ui::preview {

namespace {

constexpr qsizetype HeaderSize = 18;
// The largest picture decoded, so that a header cannot ask for gigabytes.
constexpr qint64 MaxPixels = 64 << 20;
// The most pixels one run-length packet (a count byte and a pixel) makes.
constexpr qint64 LongestRun = 128;

// The cast keeps bytes above 0x7F from turning negative where char is signed. The range is not
// checked here, so callers must keep `at` inside the data.
unsigned byteAt(QByteArrayView bytes, qsizetype at) {
    return static_cast<unsigned char>(bytes[at]);
}

unsigned le16(QByteArrayView bytes, qsizetype at) {
    return byteAt(bytes, at) | byteAt(bytes, at + 1) << 8;
}

struct Header {
    unsigned idLength;
    unsigned mapType;
    unsigned imageType;
    unsigned mapFirst;
    unsigned mapLength;
    unsigned mapEntryBits;
    int width;
    int height;
    unsigned bits;
    bool topDown;

    // The low three bits give the kind of pixel and bit 3 the run-length packing, so type 9 is
    // type 1 packed. Types that isTga refuses can match too (17 & 7 is 1), so ask only after that
    // test.
    bool mapped() const { return (imageType & 7) == 1; }
    bool grey() const { return (imageType & 7) == 3; }
    bool runLength() const { return imageType & 8; }
};

// Needs HeaderSize bytes, which isTga makes sure of before it calls this.
Header readHeader(QByteArrayView bytes) {
    return {byteAt(bytes, 0),
            byteAt(bytes, 1),
            byteAt(bytes, 2),
            le16(bytes, 3),
            le16(bytes, 5),
            byteAt(bytes, 7),
            static_cast<int>(le16(bytes, 12)),
            static_cast<int>(le16(bytes, 14)),
            byteAt(bytes, 16),
            (byteAt(bytes, 17) & 0x20) != 0};
}

bool colourBits(unsigned bits) {
    return bits == 15 || bits == 16 || bits == 24 || bits == 32;
}

// A 15-bit value widened to 8 bits a component, as in RawPicture.
int widen5(unsigned value) {
    return static_cast<int>(value << 3 | value >> 2);
}

QRgb colourAt(QByteArrayView bytes, qsizetype at, unsigned bits) {
    switch (bits) {
    case 8:
        return qRgb(byteAt(bytes, at), byteAt(bytes, at), byteAt(bytes, at));
    case 15:
    case 16: {
        const unsigned v = le16(bytes, at);
        return qRgb(widen5(v >> 10 & 0x1F), widen5(v >> 5 & 0x1F), widen5(v & 0x1F));
    }
    case 24:
        return qRgb(byteAt(bytes, at + 2), byteAt(bytes, at + 1), byteAt(bytes, at));
    default:
        return qRgba(byteAt(bytes, at + 2), byteAt(bytes, at + 1), byteAt(bytes, at),
                     byteAt(bytes, at + 3));
    }
}

} // namespace

bool isTga(QByteArrayView bytes) {
    if (bytes.size() < HeaderSize)
        return false;
    const Header h = readHeader(bytes);
    if (h.width == 0 || h.height == 0 || h.mapType > 1)
        return false;
    // Only the mapped types must have a colour map. Another type may still carry one, which
    // decodeTga steps over to reach the pixels.
    switch (h.imageType) {
    case 1:
    case 9:
        return h.mapType == 1 && h.bits == 8 && colourBits(h.mapEntryBits) && h.mapLength > 0;
    case 2:
    case 10:
        return colourBits(h.bits);
    case 3:
    case 11:
        return h.bits == 8;
    default:
        return false;
    }
}

TgaResult decodeTga(QByteArrayView bytes) {
    if (!isTga(bytes))
        return {{}, 0, QCoreApplication::translate("PreviewContent", "not a TGA picture")};
    const Header h = readHeader(bytes);
    const int depth = static_cast<int>(h.bits);
    const qint64 pixels = qint64{h.width} * h.height;
    const qsizetype mapAt = HeaderSize + h.idLength;
    // Bits are rounded up to whole bytes, so a 15-bit entry takes 2.
    const qsizetype mapEntryBytes = h.mapType ? (h.mapEntryBits + 7) / 8 : 0;
    const qsizetype dataAt = mapAt + qsizetype{h.mapLength} * mapEntryBytes;
    const qsizetype step = (h.bits + 7) / 8;
    // Past this test the whole colour map lies inside the data, so `put` can read each entry below
    // mapLength, and the count of bytes left is not negative.
    if (dataAt > bytes.size())
        return {{},
                depth,
                QCoreApplication::translate("PreviewContent", "the TGA picture's data ends early")};
    // What the header claims is weighed before anything is reserved for it.
    const qint64 mostPixels = (bytes.size() - dataAt) / step * (h.runLength() ? LongestRun : 1);
    // With 300 bytes of 24-bit data the limit is 100 pixels, or 12800 with run-length packing. The
    // second is a generous bound, as it leaves the count bytes out of the sum.
    if (pixels > MaxPixels || pixels > mostPixels)
        return {{},
                depth,
                pixels > MaxPixels ? QCoreApplication::translate(
                                         "PreviewContent", "the TGA header's size is not possible")
                                   : QCoreApplication::translate(
                                         "PreviewContent", "the TGA picture's data ends early")};
    QImage image(h.width, h.height, h.bits == 32 ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    if (image.isNull())
        return {{},
                depth,
                QCoreApplication::translate("PreviewContent", "no memory for a picture of %1 x %2")
                    .arg(h.width)
                    .arg(h.height)};

    qint64 done = 0;
    // Stores the next pixel in file order. Row and column follow from `done`, so a packet may run
    // across the end of a row. In a bottom-up picture of 4 x 3, pixel 9 lands in column 1 of image
    // row 0.
    const auto put = [&](qsizetype at) {
        const int y = static_cast<int>(done / h.width);
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(h.topDown ? y : h.height - 1 - y));
        QRgb& out = row[done++ % h.width];
        if (!h.mapped()) {
            out = colourAt(bytes, at, h.grey() ? 8 : h.bits);
            return;
        }
        // With mapFirst 16 and mapLength 16, byte 20 is entry 4, while bytes 10 and 40 fall
        // outside the map and turn black.
        const int index = static_cast<int>(byteAt(bytes, at)) - static_cast<int>(h.mapFirst);
        out = index >= 0 && index < static_cast<int>(h.mapLength)
                  ? colourAt(bytes, mapAt + index * mapEntryBytes, h.mapEntryBits)
                  : qRgb(0, 0, 0);
    };
    qsizetype at = dataAt;
    while (done < pixels && at + step <= bytes.size()) {
        if (!h.runLength()) {
            put(at);
            at += step;
            continue;
        }
        const bool run = byteAt(bytes, at) & 0x80;
        // 0x83 is a run of 4 equal pixels, 0x03 announces 4 separate ones. The length is cut to
        // the pixels still wanted, so that a packet that is too long does not make `put` write
        // past the image.
        const qint64 length = std::min<qint64>((byteAt(bytes, at++) & 0x7F) + 1, pixels - done);
        // The end of the data is tested again because the count byte has moved `at` on. A run
        // stays on its one stored pixel and steps over it after the loop.
        for (qint64 i = 0; i < length && at + step <= bytes.size(); ++i) {
            put(at);
            if (!run)
                at += step;
        }
        if (run)
            at += step;
    }
    // The image is dropped unless every pixel of it was decoded.
    if (done < pixels)
        return {{},
                depth,
                QCoreApplication::translate("PreviewContent", "the TGA picture's data ends early")};
    return {image, depth, {}};
}

} // namespace tarnvik::ui::preview
