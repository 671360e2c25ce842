#include "EntryPictures.h"

#include <array>

namespace tarnvik::ui {

const QIcon& entryPicture(TEntryKind kind) {
    static const std::array<QIcon, 3> pictures = {
        QIcon(QStringLiteral(":/pictures/archive.png")),
        QIcon(QStringLiteral(":/pictures/folder.png")),
        QIcon(QStringLiteral(":/pictures/file.png")),
    };
    return pictures.at(kind);
}

} // namespace tarnvik::ui
