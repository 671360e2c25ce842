/*
 * Turns plain bytes into an image once a width and a pixel format are chosen. guessRawSize can
 * propose both from a byte count, and the palette functions build the 256 colours that indexed
 * pixels need. rawPicture copies indexed bytes as they are, leaving the colours to the image's
 * table, and converts the other formats pixel by pixel. The functions share no state.
 */
#include "RawPicture.h"

namespace tarnvik::ui::preview {

namespace {

// A component of 5 or 6 bits widened to 8 by repeating its top bits below
// it, as graphics hardware does: 0 stays 0 and the largest value becomes 255.
int scaled(unsigned value, int bits) {
    // For 5 bits the shifts are 3 and 2, for 6 bits 2 and 4, so a 5-bit 16 becomes 128 | 4 = 132.
    // Fewer than 4 bits would make the second shift negative.
    return static_cast<int>(value << (8 - bits) | value >> (2 * bits - 8));
}

QRgb pixelAt(const unsigned char* p, RawPixelFormat format) {
    switch (format) {
    case RawPixelFormat::Rgb565: {
        const unsigned v = p[0] | p[1] << 8;
        return qRgb(scaled(v >> 11, 5), scaled(v >> 5 & 0x3F, 6), scaled(v & 0x1F, 5));
    }
    case RawPixelFormat::Rgb555: {
        const unsigned v = p[0] | p[1] << 8;
        return qRgb(scaled(v >> 10 & 0x1F, 5), scaled(v >> 5 & 0x1F, 5), scaled(v & 0x1F, 5));
    }
    case RawPixelFormat::Bgr24:
    case RawPixelFormat::Bgra32:
        return qRgb(p[2], p[1], p[0]);
    case RawPixelFormat::Indexed8:
        break;
    }
    return 0;
}

} // namespace

int bytesPerPixel(RawPixelFormat format) {
    switch (format) {
    case RawPixelFormat::Indexed8:
        return 1;
    case RawPixelFormat::Rgb565:
    case RawPixelFormat::Rgb555:
        return 2;
    case RawPixelFormat::Bgr24:
        return 3;
    case RawPixelFormat::Bgra32:
        return 4;
    }
    return 1;
}

QList<QRgb> greyPalette() {
    QList<QRgb> palette(256);
    for (int i = 0; i < 256; ++i)
        palette[i] = qRgb(i, i, i);
    return palette;
}

QList<QRgb> paletteFromBytes(QByteArrayView bytes, bool sixBit) {
    QList<QRgb> palette(256, qRgb(0, 0, 0));
    const auto component = [&](qsizetype at) {
        const unsigned value = static_cast<unsigned char>(bytes[at]);
        return sixBit ? scaled(value & 0x3F, 6) : static_cast<int>(value);
    };
    // A colour is taken only when its three bytes are all there: 768 bytes fill the palette, while
    // 10 bytes give three colours and leave one byte unused.
    for (qsizetype i = 0; i < 256 && 3 * i + 2 < bytes.size(); ++i)
        palette[i] = qRgb(component(3 * i), component(3 * i + 1), component(3 * i + 2));
    return palette;
}

// The sizes of screens and textures of the game's time, the likeliest first.
std::optional<RawPictureSize> guessRawSize(std::uint64_t bytes, RawPixelFormat preferred) {
    static constexpr struct {
        int width;
        int height;
    } CommonSizes[] = {{320, 200}, {640, 480}, {256, 256},   {320, 240}, {640, 400},
                       {512, 512}, {128, 128}, {64, 64},     {800, 600}, {1024, 768},
                       {32, 32},   {16, 16},   {1024, 1024}, {256, 128}, {128, 64}};
    // The format is the outer loop, so a size in the preferred format wins over a likelier size in
    // another: 65536 bytes are 256 x 128 when Rgb565 is preferred, but 256 x 256 when Indexed8 is.
    for (const RawPixelFormat format :
         {preferred, RawPixelFormat::Indexed8, RawPixelFormat::Rgb565, RawPixelFormat::Bgr24})
        for (const auto& size : CommonSizes)
            if (bytes == std::uint64_t(size.width) * size.height * bytesPerPixel(format))
                return RawPictureSize{size.width, format};
    return std::nullopt;
}

QImage rawPicture(QByteArrayView bytes, int width, RawPixelFormat format,
                  const QList<QRgb>& palette) {
    const qsizetype rowBytes = qsizetype{width} * bytesPerPixel(format);
    // Tested before the division below, as a width of 0 makes rowBytes 0.
    if (width <= 0 || bytes.size() < rowBytes)
        return {};
    // A last row that is not whole is left out: 1000 bytes at 64 one-byte pixels make 15 rows, and
    // 40 bytes go unshown.
    const int height = static_cast<int>(bytes.size() / rowBytes);
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    if (format == RawPixelFormat::Indexed8) {
        QImage image(width, height, QImage::Format_Indexed8);
        image.setColorTable(palette);
        // QImage pads its rows to 4 bytes while the source rows are packed, so the rows are copied
        // one at a time.
        for (int y = 0; y < height; ++y)
            std::copy_n(data + y * rowBytes, width, image.scanLine(y));
        return image;
    }
    QImage image(width, height, QImage::Format_RGB32);
    const int step = bytesPerPixel(format);
    for (int y = 0; y < height; ++y) {
        auto* out = reinterpret_cast<QRgb*>(image.scanLine(y));
        const unsigned char* row = data + y * rowBytes;
        for (int x = 0; x < width; ++x)
            out[x] = pixelAt(row + x * step, format);
    }
    return image;
}

} // namespace tarnvik::ui::preview
