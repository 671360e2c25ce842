#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QImage>

namespace tarnvik::ui::preview {

// The bits per pixel of a picture as its file stores them, which a decoder
// widens (a 4-bit BMP decodes to 8 bits, 24-bit colour to 32): read from the
// header of a BMP, PNG, GIF or TGA, and told from the decoded picture of any
// other `format` (as QImageReader names it).
int storedDepth(QByteArrayView bytes, const QByteArray& format, const QImage& decoded);

} // namespace tarnvik::ui::preview
