#pragma once

#include <QByteArrayView>
#include <QImage>
#include <QList>
#include <QRgb>
#include <cstdint>
#include <optional>

// Bytes of no known format shown as pixels, the way textures are found in
// formats nothing decodes.
namespace tarnvik::ui::preview {

enum class RawPixelFormat {
    Indexed8, // one byte, an index into the palette
    Rgb565,   // 16 bits little-endian: red 15-11, green 10-5, blue 4-0
    Rgb555,   // 16 bits little-endian: bit 15 unused, red 14-10, green 9-5, blue 4-0
    Bgr24,    // blue, green, red bytes
    Bgra32,   // blue, green, red, alpha bytes; alpha is not shown
};

int bytesPerPixel(RawPixelFormat format);

QList<QRgb> greyPalette();
// A palette stored as red, green, blue bytes, up to 256 colours; missing
// colours are black. `sixBit` scales VGA's 0-63 components to 0-255.
QList<QRgb> paletteFromBytes(QByteArrayView bytes, bool sixBit);

struct RawPictureSize {
    int width = 0;
    RawPixelFormat format = RawPixelFormat::Indexed8;
};

// The common picture size (320 x 200, 640 x 480, 256 x 256 and so on) that
// `bytes` bytes hold exactly, in `preferred` format or else in 8, 16 or 24
// bits; none where they make no such picture.
std::optional<RawPictureSize> guessRawSize(std::uint64_t bytes, RawPixelFormat preferred);

// The whole rows of `width` pixels that `bytes` holds (none for a width of 0).
QImage rawPicture(QByteArrayView bytes, int width, RawPixelFormat format,
                  const QList<QRgb>& palette);

} // namespace tarnvik::ui::preview
