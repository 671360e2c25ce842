/*
 * Turns a picture file's bytes into an image, its stored depth and its format's name, or the
 * reason there is none. decodePicture tries PCX first, then the format Qt sees in the content,
 * then the one the name suggests. The Qt attempts go through decodeAs and share one WatchedBytes,
 * whose position and flag must be rewound before each. An image counts only if no read came up
 * empty and pictureEndsEarly finds the data whole.
 */
#include "PictureDecoder.h"

#include "PcxImage.h"
#include "PictureDepth.h"
#include "PictureEnd.h"
#include "TgaImage.h"

#include <QCoreApplication>
#include <QIODevice>
#include <QImageReader>
#include <algorithm>

namespace tarnvik::ui::preview {

namespace {

// The bytes as the decoders read them, noting a read that finds nothing left:
// a decoder that wants more than there is was handed a picture cut short,
// even where it then reports success (Qt's JPEG reader makes up the rest).
// Unbuffered, so that every read is the decoder's own and not a read-ahead.
class WatchedBytes : public QIODevice {
public:
    explicit WatchedBytes(const QByteArray& bytes) : bytes_(bytes) {
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }
    qint64 size() const override { return bytes_.size(); }
    bool wantedMore() const { return wantedMore_; }
    void rewind() {
        seek(0);
        wantedMore_ = false;
    }

protected:
    // A read that gets only part of what it asks, such as 40 bytes of 100, sets nothing; a later
    // one that gets 0 does. The clamp keeps a position past the end from giving a negative count.
    qint64 readData(char* data, qint64 maxSize) override {
        const qint64 at = pos();
        const qint64 count = std::clamp<qint64>(bytes_.size() - at, 0, maxSize);
        if (count == 0 && maxSize > 0)
            wantedMore_ = true;
        std::copy_n(bytes_.constData() + at, count, data);
        return count;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QByteArray bytes_;
    bool wantedMore_ = false;
};

QString endsEarly(const QByteArray& format) {
    return QCoreApplication::translate("PreviewContent", "the %1 picture's data ends early")
        .arg(QString::fromLatin1(format).toUpper());
}

// Qt's reader refuses a picture larger than its allocation limit with no
// word of why; its header, read again by a new reader, tells.
QString tooLarge(QImageReader& reader) {
    const QSize size = reader.size();
    // Counted in 64 bits, as the product can pass what an int holds: 10000 x 8000 pixels of 32
    // bits take 320000000 bytes, over the limit of 268435456.
    const qint64 bytes = qint64{size.width()} * size.height() *
                         QImage::toPixelFormat(reader.imageFormat()).bitsPerPixel() / 8;
    if (!size.isValid() || bytes <= qint64{DecodedPictureLimitMiB} << 20)
        return {};
    return QCoreApplication::translate("PreviewContent",
                                       "the %1 picture of %2 x %3 pixels takes %4 bytes, more "
                                       "than the %5 a preview decodes")
        .arg(QString::fromLatin1(reader.format()).toUpper())
        .arg(size.width())
        .arg(size.height())
        .arg(bytes)
        .arg(qint64{DecodedPictureLimitMiB} << 20);
}

DecodedPicture decodeAs(const QByteArray& bytes, WatchedBytes& device, const QByteArray& format) {
    DecodedPicture picture;
    picture.format = QString::fromLatin1(format).toUpper();
    device.rewind();
    QImageReader reader(&device, format);
    reader.setAllocationLimit(DecodedPictureLimitMiB);
    QImage image;
    const bool read = reader.read(&image);
    // Tested before the reader's own verdict, since a cut picture may read with success, and
    // before a second reader moves the device and its flag.
    if (device.wantedMore() || pictureEndsEarly(bytes, format)) {
        picture.error = endsEarly(format);
        return picture;
    }
    if (!read) {
        device.rewind();
        QImageReader header(&device, format);
        const QString refusal = tooLarge(header);
        picture.error = refusal.isEmpty() ? reader.errorString() : refusal;
        return picture;
    }
    picture.image = std::move(image);
    // Must follow the move and use picture.image: the local image no longer holds the pixels.
    picture.depth = storedDepth(bytes, format, picture.image);
    return picture;
}

} // namespace

// A PCX result is final, even a failed one. Otherwise a failure by content is kept while the name
// is tried, and is what gets reported if that fails too: bytes seen as PNG but named .bmp give the
// PNG reason unless they decode as BMP.
DecodedPicture decodePicture(const QByteArray& bytes, const QString& nameSuffix) {
    if (isPcx(bytes)) {
        PcxResult pcx = decodePcx(bytes);
        return {std::move(pcx.image), pcx.depth, QStringLiteral("PCX"), std::move(pcx.error)};
    }
    WatchedBytes device(bytes);
    const QByteArray byContent = QImageReader::imageFormat(&device);
    DecodedPicture picture;
    if (!byContent.isEmpty()) {
        picture = decodeAs(bytes, device, byContent);
        if (!picture.image.isNull())
            return picture;
    }
    const QByteArray byName = nameSuffix.toLower().toLatin1();
    if (byName == "tga" && isTga(bytes)) {
        TgaResult tga = decodeTga(bytes);
        return {std::move(tga.image), tga.depth, QStringLiteral("TGA"), std::move(tga.error)};
    }
    if (!byName.isEmpty() && byName != byContent &&
        QImageReader::supportedImageFormats().contains(byName)) {
        DecodedPicture named = decodeAs(bytes, device, byName);
        // With no format seen in the content, the named decoder's error is the only reason there
        // is, so it is returned even without an image.
        if (!named.image.isNull() || byContent.isEmpty())
            return named;
    }
    if (byContent.isEmpty())
        picture.error =
            QCoreApplication::translate("PreviewContent", "the picture's format is not known");
    return picture;
}

} // namespace tarnvik::ui::preview
