#include "LogoTagline.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QPainter>

namespace tarnvik::ui {

namespace {

// Where the line goes on the logo: its baseline below the name, from the
// name's left edge to the end of the rule beneath.
constexpr QPoint Baseline(65, 63);
constexpr int Room = 126;
constexpr int LargestPixels = 11;
constexpr int SmallestPixels = 8;
const QColor LineColour(0xA8, 0xDC, 0xDC);

} // namespace

QString logoTagline() {
    return QCoreApplication::translate("LogoTagline", "archive browser %1")
        .arg(QStringLiteral(TARNVIK_VERSION));
}

// A longer translation takes a smaller font before it loses its end.
void drawLogoTagline(QPainter& painter, QPoint logoTopLeft) {
    const QString line = logoTagline();
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setStyleHint(QFont::SansSerif);
    for (int pixels = LargestPixels; pixels >= SmallestPixels; --pixels) {
        font.setPixelSize(pixels);
        if (QFontMetrics(font).horizontalAdvance(line) <= Room)
            break;
    }
    painter.save();
    painter.setFont(font);
    painter.setPen(LineColour);
    painter.drawText(logoTopLeft + Baseline,
                     QFontMetrics(font).elidedText(line, Qt::ElideRight, Room));
    painter.restore();
}

} // namespace tarnvik::ui
