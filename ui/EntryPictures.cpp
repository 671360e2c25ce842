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

// A green dot with a white rim in the lower right quarter, on the 16 x 16
// picture and its double. The pictures are stored with a palette, which a
// painter cannot draw on.
QPixmap withEmblem(const QIcon& icon, qreal density) {
    constexpr QSize Size(16, 16);
    QImage image =
        icon.pixmap(Size, density).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::white, 1));
    painter.setBrush(QColor(0, 150, 60));
    painter.drawEllipse(QRectF(8.5, 8.5, 7, 7));
    painter.end();
    return QPixmap::fromImage(image);
}

} // namespace

const QIcon& replacedPicture() {
    static const QIcon picture = [] {
        QIcon icon;
        for (const qreal density : {1.0, 2.0})
            icon.addPixmap(withEmblem(entryPicture(ekFile), density));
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
