#include "Artwork.h"

#include <QDir>
#include <QPainter>
#include <QTest>
#include <cstdlib>

using namespace tarnvik::art;

namespace {

// The picture as pixels: Qt reads a "@2x" name as meant for twice the density.
QImage committed(const QString& path) {
    QImage image(QDir(QStringLiteral(TARNVIK_RESOURCES_DIR)).filePath(path));
    image.setDevicePixelRatio(1);
    return image.convertToFormat(QImage::Format_ARGB32);
}

// Whether two drawings of one size show the same shapes in the same colours.
// Antialiasing may change from one Qt release to the next, and with it the
// colours along edges by a little; a shape moved, grown or recoloured changes
// many pixels by much.
struct Likeness {
    double meanDifference = 0; // per channel, premultiplied, of 255
    double pixelsFarApart = 0; // share of pixels with a channel more than 64 off

    bool alike() const { return meanDifference <= 12.0 && pixelsFarApart <= 0.02; }
};

Likeness likeness(const QImage& a, const QImage& b) {
    const QImage left = a.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QImage right = b.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    long long total = 0;
    int farApart = 0;
    for (int y = 0; y < left.height(); ++y) {
        for (int x = 0; x < left.width(); ++x) {
            const QRgb p = left.pixel(x, y);
            const QRgb q = right.pixel(x, y);
            const int differences[] = {std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                                       std::abs(qBlue(p) - qBlue(q)),
                                       std::abs(qAlpha(p) - qAlpha(q))};
            int largest = 0;
            for (const int difference : differences) {
                total += difference;
                largest = std::max(largest, difference);
            }
            farApart += largest > 64;
        }
    }
    const double pixels = double(left.width()) * left.height();
    return {double(total) / (pixels * 4), farApart / pixels};
}

QImage shifted(const QImage& image, int dx) {
    QImage moved(image.size(), QImage::Format_ARGB32_Premultiplied);
    moved.fill(Qt::transparent);
    QPainter(&moved).drawImage(dx, 0, image);
    return moved;
}

// What another antialiasing might make of a drawing: its edges a little
// softer.
QImage softened(const QImage& image) {
    return image.scaled(image.size() * 2, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
        .scaled(image.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

} // namespace

// The committed icons and the installer's picture look like what
// tarnvik_draw_art draws now, and the 2x pictures are exactly what it makes
// of the hand-drawn 1x pictures.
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
        const Likeness found = likeness(icon, applicationIcon(size));
        QVERIFY2(found.alike(), qPrintable(QStringLiteral("mean difference %1, far apart %2")
                                               .arg(found.meanDifference)
                                               .arg(found.pixelsFarApart)));
    }

    // NSIS shows the picture unscaled at this size, and reads it only as a
    // BMP.
    void installerPictureIsWhatIsDrawn() {
        QVERIFY(installerPicturePath().endsWith(QLatin1String(".bmp")));
        const QImage picture = committed(installerPicturePath());
        QCOMPARE(picture.size(), InstallerPictureSize);
        const Likeness found = likeness(picture, installerPicture());
        QVERIFY2(found.alike(), qPrintable(QStringLiteral("mean difference %1, far apart %2")
                                               .arg(found.meanDifference)
                                               .arg(found.pixelsFarApart)));
    }

    // The comparison lets softer edges pass and nothing that changes what
    // the icon shows.
    void likenessTellsDrawingsApart_data() {
        QTest::addColumn<int>("size");
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("alike");
        for (const int size : {16, 48, 256}) {
            QTest::addRow("%d none", size) << size << "none" << true;
            QTest::addRow("%d softened", size) << size << "softened" << true;
            QTest::addRow("%d shifted", size) << size << "shifted" << false;
            QTest::addRow("%d recoloured", size) << size << "recoloured" << false;
            QTest::addRow("%d other size drawn", size) << size << "other size" << false;
        }
    }

    void likenessTellsDrawingsApart() {
        QFETCH(int, size);
        QFETCH(QString, change);
        QFETCH(bool, alike);
        const QImage icon = applicationIcon(size);
        const QImage changed =
            change == QLatin1String("softened")     ? softened(icon)
            : change == QLatin1String("shifted")    ? shifted(icon, std::max(2, size / 16))
            : change == QLatin1String("recoloured") ? icon.rgbSwapped()
            : change == QLatin1String("other size")
                ? applicationIcon(size == 16 ? 32 : 16)
                      .scaled(icon.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                : icon;
        const Likeness found = likeness(icon, changed);
        QVERIFY2(found.alike() == alike,
                 qPrintable(QStringLiteral("mean difference %1, far apart %2")
                                .arg(found.meanDifference)
                                .arg(found.pixelsFarApart)));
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
