#include "PictureDecoder.h"

#include "PcxImage.h"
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

// The depth of the stored picture as far as the decoded one tells it: a
// picture without alpha decodes to 32 bits but holds 24; a GIF holds 8 bits
// at most.
int storedDepth(const QImage& image, const QByteArray& format) {
    if (format == "gif")
        return std::min(8, image.depth());
    switch (image.format()) {
    case QImage::Format_RGB32:
    case QImage::Format_RGB888:
        return 24;
    default:
        return image.depth();
    }
}

QString endsEarly(const QByteArray& format) {
    return QCoreApplication::translate("PreviewContent", "the %1 picture's data ends early")
        .arg(QString::fromLatin1(format).toUpper());
}

DecodedPicture decodeAs(const QByteArray& bytes, WatchedBytes& device, const QByteArray& format) {
    DecodedPicture picture;
    picture.format = QString::fromLatin1(format).toUpper();
    device.rewind();
    QImageReader reader(&device, format);
    QImage image;
    const bool read = reader.read(&image);
    if (device.wantedMore() || pictureEndsEarly(bytes, format)) {
        picture.error = endsEarly(format);
        return picture;
    }
    if (!read) {
        picture.error = reader.errorString();
        return picture;
    }
    picture.image = std::move(image);
    picture.depth = storedDepth(picture.image, format);
    return picture;
}

} // namespace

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
        if (!named.image.isNull() || byContent.isEmpty())
            return named;
    }
    if (byContent.isEmpty())
        picture.error =
            QCoreApplication::translate("PreviewContent", "the picture's format is not known");
    return picture;
}

} // namespace tarnvik::ui::preview
