// Draws the application icon at every size, the installer's picture and the
// 2x entry pictures from the hand-drawn 1x ones, into the resources folder
// given.
// Usage: tarnvik_draw_art RESOURCES_FOLDER

#include "Artwork.h"

#include <QDir>
#include <QGuiApplication>
#include <cstdio>

using namespace tarnvik::art;

namespace {

bool save(const QImage& image, const QString& path) {
    if (image.save(path))
        return true;
    std::fprintf(stderr, "tarnvik_draw_art: cannot write %s\n", qPrintable(path));
    return false;
}

} // namespace

int main(int argc, char* argv[]) {
    QGuiApplication application(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: tarnvik_draw_art RESOURCES_FOLDER\n");
        return 2;
    }
    const QDir resources(QString::fromLocal8Bit(argv[1]));
    resources.mkpath(QStringLiteral("icons"));
    resources.mkpath(QStringLiteral("installer"));
    bool written = true;
    for (const int size : ApplicationIconSizes)
        written &= save(applicationIcon(size), resources.filePath(applicationIconPath(size)));
    written &= save(installerPicture(), resources.filePath(installerPicturePath()));
    for (const char* name : PictureNames) {
        const QImage picture(resources.filePath(picturePath(name)));
        if (picture.isNull()) {
            std::fprintf(stderr, "tarnvik_draw_art: cannot read %s\n",
                         qPrintable(resources.filePath(picturePath(name))));
            return 1;
        }
        written &= save(doubledPicture(picture), resources.filePath(doubledPicturePath(name)));
    }
    return written ? 0 : 1;
}
