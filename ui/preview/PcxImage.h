#pragma once

#include <QByteArrayView>
#include <QImage>
#include <QString>

namespace tarnvik::ui::preview {

// ZSoft PCX, which Qt does not read: the header's marker, version, encoding
// and a depth it could hold.
bool isPcx(QByteArrayView bytes);

struct PcxResult {
    QImage image;
    int depth = 0;
    QString error;
};

// Decodes 8 bits in one plane (with the 256-colour palette at the end, or
// grey without one), 8 bits in three or four planes (RGB), and 1 bit in one
// to four planes (the header's 16 colours).
PcxResult decodePcx(QByteArrayView bytes);

} // namespace tarnvik::ui::preview
