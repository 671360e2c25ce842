#include "ApplicationIcon.h"

// Resources of a static library are registered by hand, outside any namespace;
// the icon is wanted before the window that registers them is made.
static void initResources() {
    Q_INIT_RESOURCE(tarnvik);
}

namespace tarnvik::ui {

QIcon applicationIcon() {
    initResources();
    QIcon icon;
    for (const int size : {16, 24, 32, 48, 64, 128, 256})
        icon.addFile(QStringLiteral(":/icons/tarnvik-%1.png").arg(size), QSize(size, size));
    return icon;
}

} // namespace tarnvik::ui
