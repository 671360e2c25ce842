/*
 * Paints the application icon and the installer's picture with QPainter and names the files that
 * art is kept in. Both pictures share drawScene() for the background and drawChest() for the
 * foreground, with the scene painted first because the chest covers part of it. Shapes are placed
 * by fractions of the size and mostly rounded to whole pixels. The helpers that clip switch
 * clipping off again, so the next one can paint with the same painter.
 */
#include "Artwork.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

namespace tarnvik::art {

namespace {

// The logo's colours.
const QColor SkyTop(0x00, 0x33, 0x33);
const QColor SkyMiddle(0x00, 0x33, 0x66);
const QColor Sea(0x00, 0x66, 0x66);
const QColor Star(0x8C, 0x8C, 0xC8);
const QColor ChestOutline(0x66, 0x33, 0x00);
const QColor ChestBody(0xFF, 0x99, 0x33);
const QColor ChestLid(0xFF, 0xAD, 0x55);
const QColor Lock(0xFF, 0xFF, 0x99);

// A rectangle given in fractions of the icon's size, its edges on whole
// pixels so that straight edges stay sharp at every size.
QRectF snapped(int size, double left, double top, double right, double bottom) {
    // At size 32 the chest's fractions 0.17, 0.30, 0.83 and 0.80 become 5, 10, 27 and 26: a box 22
    // wide and 16 high.
    const auto px = [size](double fraction) { return std::round(fraction * size); };
    return QRectF(QPointF(px(left), px(top)), QPointF(px(right), px(bottom)));
}

void fillRounded(QPainter& painter, const QRectF& rect, double radius, const QColor& colour) {
    QPainterPath path;
    path.addRoundedRect(rect, radius, radius);
    painter.fillPath(path, colour);
}

// A rounded box of `fill` inside an outline `line` pixels wide.
void outlinedBox(QPainter& painter, const QRectF& rect, double radius, double line,
                 const QColor& fill) {
    fillRounded(painter, rect, radius, ChestOutline);
    // The fill covers all but a rim of the outline colour. The inner radius shrinks by the rim's
    // width to keep the corners parallel, and stops at zero: the lock at size 128 has a radius of
    // about 3 and a line of 5, so its fill gets square corners.
    fillRounded(painter, rect.adjusted(line, line, -line, -line), std::max(0.0, radius - line),
                fill);
}

// The logo's sky and sea over `width` x `height`, with its stars `star`
// pixels wide.
void drawScene(QPainter& painter, double width, double height, double star) {
    // Each band starts at the rounded edge where the one above ends, so no gap or overlap shows. A
    // height of 314 puts the edges at 113 and 220.
    const double skyEnd = std::round(height * 0.36);
    const double seaStart = std::round(height * 0.70);
    painter.fillRect(QRectF(0, 0, width, skyEnd), SkyTop);
    painter.fillRect(QRectF(0, skyEnd, width, seaStart - skyEnd), SkyMiddle);
    painter.fillRect(QRectF(0, seaStart, width, height - seaStart), Sea);
    for (const auto& [x, y] : {std::pair{0.22, 0.12},
                               {0.56, 0.08},
                               {0.82, 0.18},
                               {0.10, 0.52},
                               {0.90, 0.60},
                               {0.30, 0.90},
                               {0.72, 0.88}})
        painter.fillRect(QRectF(std::round(x * width), std::round(y * height), star, star), Star);
}

void drawTile(QPainter& painter, int size) {
    const double margin = std::round(size / 32.0);
    QPainterPath tile;
    tile.addRoundedRect(QRectF(margin, margin, size - 2 * margin, size - 2 * margin), size * 0.16,
                        size * 0.16);
    // The scene is made of plain rectangles; the clip gives it the tile's round corners and keeps
    // the margin transparent.
    painter.setClipPath(tile);
    drawScene(painter, size, size, std::max(1.0, std::round(size / 64.0)));
    painter.setClipping(false);
}

// The chest of the logo filling `body`: a lid, the band below it and a lock.
void drawChest(QPainter& painter, int size, const QRectF& body) {
    // The line is 1 pixel wide up to size 32, 2 at 48, 3 at 64 and 5 at 128.
    const double line = std::max(1.0, std::round(size / 24.0));
    const double radius = size * 0.07;
    outlinedBox(painter, body, radius, line, ChestBody);

    const double lidBottom = std::round(body.top() + body.height() * 0.36);
    QPainterPath lid;
    lid.addRoundedRect(body.adjusted(line, line, -line, -line), std::max(0.0, radius - line),
                       std::max(0.0, radius - line));
    // The lid is a rounded box as tall as the chest's inside, cut off at `lidBottom`: its top
    // corners stay round and its lower edge is straight.
    painter.setClipRect(QRectF(body.left(), body.top(), body.width(), lidBottom - body.top()));
    painter.fillPath(lid, ChestLid);
    painter.setClipping(false);
    painter.fillRect(QRectF(body.left(), lidBottom, body.width(), line), ChestOutline);

    // At least three lines wide, so that a line's width of fill remains between the lock's two
    // outlines.
    const double lockSide = std::max(3.0 * line, std::round(body.width() * 0.26));
    const double lockLeft = std::round(body.center().x() - lockSide / 2);
    // Centres the lock on the band below the lid, up to rounding.
    const double lockTop = std::round(lidBottom + line / 2 - lockSide / 2);
    const QRectF lock(lockLeft, lockTop, lockSide, lockSide);
    outlinedBox(painter, lock, radius / 3, line, Lock);
    // At size 64 the lock is 11 pixels wide and its keyhole 2 by 4; smaller icons go without one.
    if (size >= 64) {
        const double hole = std::round(lockSide * 0.18);
        painter.fillRect(QRectF(std::round(lock.center().x() - hole / 2),
                                std::round(lock.center().y() - hole), hole, 2 * hole),
                         ChestOutline);
    }
}

} // namespace

QImage applicationIcon(int size) {
    QImage icon(size, size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised pixels, and the painting leaves some of them untouched.
    icon.fill(Qt::transparent);
    QPainter painter(&icon);
    painter.setRenderHint(QPainter::Antialiasing);
    if (size >= 32) {
        drawTile(painter, size);
        drawChest(painter, size, snapped(size, 0.17, 0.30, 0.83, 0.80));
    } else {
        drawChest(painter, size, snapped(size, 0.06, 0.16, 0.94, 0.88));
    }
    painter.end();
    return icon.convertToFormat(QImage::Format_ARGB32);
}

QImage installerPicture() {
    QImage picture(InstallerPictureSize, QImage::Format_RGB32);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    const double width = picture.width();
    const double height = picture.height();
    drawScene(painter, width, height, 2);
    // The chest as the 128-pixel icon draws it, on the middle band.
    constexpr int chestSize = 128;
    const QRectF chest = snapped(chestSize, 0.17, 0.30, 0.83, 0.80);
    // The 128-pixel chest has its centre at (64, 70) and moves by (18, 96), to 134 to 198 from the
    // top, inside the middle band of 113 to 220. Whole-pixel moves keep its edges sharp.
    drawChest(painter, chestSize,
              chest.translated(std::round(width / 2 - chest.center().x()),
                               std::round(height * 0.53 - chest.center().y())));
    return picture;
}

QImage doubledPicture(const QImage& picture) {
    return picture.convertToFormat(QImage::Format_ARGB32)
        .scaled(picture.size() * 2, Qt::IgnoreAspectRatio, Qt::FastTransformation);
}

QString applicationIconPath(int size) {
    // ui/ApplicationIcon.cpp spells out the same file names and sizes, so a change here has to be
    // made there too.
    return QStringLiteral("icons/tarnvik-%1.png").arg(size);
}

QString installerPicturePath() {
    return QStringLiteral("installer/welcome.bmp");
}

QString picturePath(const char* name) {
    return QStringLiteral("pictures/%1.png").arg(QLatin1String(name));
}

QString doubledPicturePath(const char* name) {
    // Qt picks up a file with the "@2x" suffix by itself on high-density screens, so the rest of
    // the name must match the 1x picture's.
    return QStringLiteral("pictures/%1@2x.png").arg(QLatin1String(name));
}

} // namespace tarnvik::art
