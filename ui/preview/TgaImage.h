#pragma once

#include <QByteArrayView>
#include <QImage>
#include <QString>

namespace tarnvik::ui::preview {

// Truevision TGA, which has no signature: a header whose fields a TGA could
// hold. Qt reads only the TGAs that end in the optional footer.
bool isTga(QByteArrayView bytes);

struct TgaResult {
    QImage image;
    int depth = 0;
    QString error;
};

// Decodes true colour (15, 16, 24 or 32 bits), grey (8 bits) and 8-bit
// colour-mapped pictures, stored plain or run-length encoded, with or without
// the footer.
TgaResult decodeTga(QByteArrayView bytes);

} // namespace tarnvik::ui::preview
