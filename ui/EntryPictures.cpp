#include "EntryPictures.h"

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

} // namespace

const QIcon& entryPicture(TEntryKind kind) {
    static const std::array<QIcon, 3> pictures = {
        picture(QStringLiteral("archive")),
        picture(QStringLiteral("folder")),
        picture(QStringLiteral("file")),
    };
    return pictures.at(kind);
}

} // namespace tarnvik::ui
