#include "EntryPictures.h"

#include <QPainter>
#include <array>

namespace tarnvik::ui {

namespace {

// The hand-drawn 16 x 16 picture and its 32 x 32 double for screens of twice
// the density, which Qt would otherwise blur by scaling the small one up.
QIcon picture(const QString& name) {
    QIcon icon;
    icon.addFile(QStringLiteral(":/pictures/%1.png").arg(name), QSize(16, 16));
    icon.addFile(QStringLiteral(":/pictures/%1@2x.png").arg(name), QSize(32, 32));
    return icon;
}

// A green dot with a white rim in the lower right quarter, at both sizes.
QPixmap withEmblem(const QIcon& icon, int size) {
    QPixmap pixmap = icon.pixmap(QSize(size, size));
    pixmap.setDevicePixelRatio(1);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::white, size / 16.0));
    painter.setBrush(QColor(0, 150, 60));
    const double dot = size * 7 / 16.0;
    painter.drawEllipse(QRectF(size - dot - size / 32.0, size - dot - size / 32.0, dot, dot));
    return pixmap;
}

} // namespace

const QIcon& replacedPicture() {
    static const QIcon picture = [] {
        QIcon icon;
        for (const int size : {16, 32})
            icon.addPixmap(withEmblem(entryPicture(ekFile), size));
        return icon;
    }();
    return picture;
}

const QIcon& entryPicture(TEntryKind kind) {
    static const std::array<QIcon, 3> pictures = {
        picture(QStringLiteral("archive")),
        picture(QStringLiteral("folder")),
        picture(QStringLiteral("file")),
    };
    return pictures.at(kind);
}

} // namespace tarnvik::ui
