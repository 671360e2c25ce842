/*
 * Shows one input to the preview's decoders in turn and checks that their answers agree with the
 * bytes. The picture checks read the sizes from the header again by themselves, so a decoder is
 * not measured against its own reading. The exercises share nothing but the input, and a broken
 * rule throws std::logic_error through require.
 */
#include "PreviewExercise.h"

#include "preview/PcxImage.h"
#include "preview/PictureEnd.h"
#include "preview/PreviewContent.h"
#include "preview/RawPicture.h"
#include "preview/TgaImage.h"

#include <QByteArray>
#include <stdexcept>
#include <string>

namespace tarnvik::fuzz {

namespace {

using namespace tarnvik::ui::preview;

void require(bool condition, const std::string& what) {
    if (!condition)
        throw std::logic_error(what);
}

// The casts stop bytes from 0x80 up from turning negative: 0x80 0x02 gives 640. The caller must
// know that both bytes exist; here isPcx or isTga has accepted the input first.
unsigned le16(const QByteArray& bytes, qsizetype at) {
    return static_cast<unsigned char>(bytes[at]) | static_cast<unsigned char>(bytes[at + 1]) << 8;
}

// A picture either decodes whole, at the size its header gives, or has a
// reason and no image.
template <class Result>
void requireWholeOrReason(const Result& result, int width, int height, const char* format) {
    // Exactly one of the two may be present: a null image needs a reason, and an image must come
    // without one.
    require(result.image.isNull() != result.error.isEmpty(),
            std::string(format) + ": an image and a reason, or neither");
    require(result.image.isNull() ||
                (result.image.width() == width && result.image.height() == height),
            std::string(format) + ": the image is not the header's size");
}

void exercisePictures(const QByteArray& bytes) {
    // PCX stores inclusive corners, hence the + 1: columns 0 to 319 are 320 wide. Reversed corners
    // such as 10 and 5 give -4, which no image can match, so the decoder then has to refuse.
    if (isPcx(bytes))
        requireWholeOrReason(decodePcx(bytes),
                             static_cast<int>(le16(bytes, 8) - le16(bytes, 4)) + 1,
                             static_cast<int>(le16(bytes, 10) - le16(bytes, 6)) + 1, "PCX");
    else
        require(!decodePcx(bytes).error.isEmpty(), "PCX: no reason for a non-PCX");
    if (isTga(bytes))
        requireWholeOrReason(decodeTga(bytes), static_cast<int>(le16(bytes, 12)),
                             static_cast<int>(le16(bytes, 14)), "TGA");
    // The answers are dropped; the calls only have to return.
    for (const char* format : {"png", "gif", "bmp"})
        pictureEndsEarly(bytes, format);
}

void exerciseSound(const QByteArray& bytes) {
    const auto wave = readWaveInfo(bytes, static_cast<std::uint64_t>(bytes.size()));
    if (const auto* info = std::get_if<WaveInfo>(&wave)) {
        require(info->dataBytes <= static_cast<std::uint64_t>(bytes.size()),
                "WAV: more data than bytes");
        require(info->durationMs >= 0, "WAV: a negative length");
    }
}

// The first byte picks the width, the second the format and the VGA scale;
// the palette is the input itself, as any entry of the folder may be one.
void exerciseRawPicture(const QByteArray& bytes) {
    if (bytes.size() < 2)
        return;
    // Adding 1 gives widths of 1 to 256, so a row is never zero pixels wide.
    const int width = static_cast<unsigned char>(bytes[0]) + 1;
    const auto choice = static_cast<unsigned char>(bytes[1]);
    const auto format = static_cast<RawPixelFormat>(choice % 5);
    const QList<QRgb> palette = paletteFromBytes(bytes, choice & 0x80);
    require(palette.size() == 256, "a palette of other than 256 colours");
    const QByteArrayView pixels = QByteArrayView(bytes).sliced(2);
    const QImage image = rawPicture(pixels, width, format, palette);
    const qsizetype rowBytes = qsizetype{width} * bytesPerPixel(format);
    // An image is due exactly when at least one row fits. At width 10 and 2 bytes a pixel a row
    // takes 20 bytes, so 45 bytes make two rows and the last 5 are left out.
    require(image.isNull() == (pixels.size() < rowBytes), "raw picture: rows and bytes disagree");
    require(image.isNull() ||
                (image.width() == width && image.height() == pixels.size() / rowBytes),
            "raw picture: not the whole rows of its bytes");
    // The guess is made for the whole entry, including the two bytes that chose width and format,
    // so the division uses bytes and not pixels.
    if (const auto guess = guessRawSize(static_cast<std::uint64_t>(bytes.size()), format))
        require(bytes.size() % (qsizetype{guess->width} * bytesPerPixel(guess->format)) == 0,
                "raw size: the guess does not fit the entry");
}

} // namespace

void exercisePreview(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    // Only has to return; the kind decided here does not steer the exercises below, which all run
    // on the same bytes.
    contentKind(bytes);
    contentKind(bytes, QStringLiteral("tga"));
    exercisePictures(bytes);
    exerciseSound(bytes);
    exerciseRawPicture(bytes);
}

} // namespace tarnvik::fuzz
