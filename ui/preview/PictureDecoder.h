#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>
#include <cstddef>

namespace tarnvik::ui::preview {

// The most a decoded picture may take, which also refuses a small file that
// claims a huge picture. A picture's file is read whole up to as much: a
// larger one would decode larger still.
inline constexpr int DecodedPictureLimitMiB = 256;
inline constexpr std::size_t PictureReadLimit = std::size_t{DecodedPictureLimitMiB} << 20;

struct DecodedPicture {
    QImage image;
    // The bits per pixel of the stored picture, not of the decoded one.
    int depth = 0;
    QString format;
    // Why there is no image.
    QString error;
};

// A PCX, or what QImageReader recognises by content, else by `nameSuffix`
// (a TGA has no signature). Only a picture decoded whole has an image: one
// whose decoder fails, or wants more bytes than there are, has none and the
// decoder's reason. Safe to call from any thread.
DecodedPicture decodePicture(const QByteArray& bytes, const QString& nameSuffix = {});

} // namespace tarnvik::ui::preview
