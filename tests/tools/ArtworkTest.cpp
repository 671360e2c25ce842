#include "Artwork.h"

#include <QDir>
#include <QTest>

using namespace tarnvik::art;

namespace {

// The picture as pixels: Qt reads a "@2x" name as meant for twice the density.
QImage committed(const QString& path) {
    QImage image(QDir(QStringLiteral(TARNVIK_RESOURCES_DIR)).filePath(path));
    image.setDevicePixelRatio(1);
    return image.convertToFormat(QImage::Format_ARGB32);
}

} // namespace

// The committed icons and 2x pictures are exactly what tarnvik_draw_art makes
// of the drawing code and the hand-drawn 1x pictures.
class ArtworkTest : public QObject {
    Q_OBJECT

private slots:
    void applicationIconIsWhatIsDrawn_data() {
        QTest::addColumn<int>("size");
        for (const int size : ApplicationIconSizes)
            QTest::addRow("%d", size) << size;
    }

    void applicationIconIsWhatIsDrawn() {
        QFETCH(int, size);
        const QImage icon = committed(applicationIconPath(size));
        QCOMPARE(icon.size(), QSize(size, size));
        QCOMPARE(icon, applicationIcon(size));
    }

    void doubledPicturesAreWhatIsDrawn_data() {
        QTest::addColumn<QString>("name");
        for (const char* name : PictureNames)
            QTest::addRow("%s", name) << QString::fromLatin1(name);
    }

    void doubledPicturesAreWhatIsDrawn() {
        QFETCH(QString, name);
        const QImage picture = committed(picturePath(qPrintable(name)));
        QCOMPARE(picture.size(), QSize(16, 16));
        QCOMPARE(committed(doubledPicturePath(qPrintable(name))), doubledPicture(picture));
    }

    // Every pixel of the 1x picture becomes a 2 x 2 block of its colour: no
    // smoothing blurs the edges.
    void doublingKeepsEdgesSharp() {
        QImage picture(2, 1, QImage::Format_ARGB32);
        picture.setPixel(0, 0, qRgba(0x5A, 0x32, 0x0A, 0xFF));
        picture.setPixel(1, 0, qRgba(0, 0, 0, 0));
        const QImage doubled = doubledPicture(picture);
        QCOMPARE(doubled.size(), QSize(4, 2));
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 4; ++x)
                QCOMPARE(doubled.pixel(x, y), picture.pixel(x / 2, 0));
    }
};

QTEST_MAIN(ArtworkTest)

#include "ArtworkTest.moc"
