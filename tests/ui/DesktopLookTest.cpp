#include "ApplicationIcon.h"
#include "EntryListModel.h"
#include "EntryPictures.h"
#include "EntryTreeModel.h"
#include "WindowFixture.h"
#include "WindowTestMain.h"
#include "fixture/ArchiveImages.h"
#include "fixture/TempDir.h"

#include <QLabel>
#include <QSplitter>
#include <QStatusBar>
#include <QTableView>
#include <QTest>
#include <QTreeView>

using namespace tarnvik;
using namespace tarnvik::fixture;
using namespace tarnvik::ui;
using namespace tarnvik::ui::test;

namespace {

QImage plainImage(QImage image) {
    image.setDevicePixelRatio(1);
    return image.convertToFormat(QImage::Format_ARGB32);
}

// Light text on dark ground, as a dark desktop theme hands it to programs.
QPalette darkPalette() {
    QPalette palette;
    const QColor ground(30, 30, 34);
    const QColor text(235, 235, 235);
    for (const auto role :
         {QPalette::Window, QPalette::Base, QPalette::AlternateBase, QPalette::Button})
        palette.setColor(role, ground);
    for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(role, text);
    palette.setColor(QPalette::Highlight, QColor(40, 90, 160));
    palette.setColor(QPalette::HighlightedText, text);
    return palette;
}

bool isDark(QRgb pixel) {
    return qGray(pixel) < 80;
}

int lightPixels(const QImage& image) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += qGray(image.pixel(x, y)) > 160;
    return count;
}

} // namespace

class DesktopLookTest : public QObject {
    Q_OBJECT

private slots:
    // Asked for at a density it has its own drawing for, a picture is that
    // drawing, not the smaller one scaled up, which Qt smooths into a blur.
    void picturesAreSharpAtEachDensity_data() {
        QTest::addColumn<QIcon>("icon");
        QTest::addColumn<int>("size");
        QTest::addColumn<qreal>("density");
        QTest::addColumn<QString>("drawing");
        const std::pair<TEntryKind, QString> kinds[] = {{ekArchive, QStringLiteral("archive")},
                                                        {ekFolder, QStringLiteral("folder")},
                                                        {ekFile, QStringLiteral("file")}};
        for (const auto& [kind, name] : kinds) {
            QTest::addRow("%s at 1x", qPrintable(name))
                << entryPicture(kind) << 16 << 1.0 << QStringLiteral(":/pictures/%1.png").arg(name);
            QTest::addRow("%s at 2x", qPrintable(name))
                << entryPicture(kind) << 16 << 2.0
                << QStringLiteral(":/pictures/%1@2x.png").arg(name);
        }
        for (const auto& [size, density, drawn] : {std::tuple{16, 1.0, 16},
                                                   {16, 2.0, 32},
                                                   {24, 2.0, 48},
                                                   {32, 1.0, 32},
                                                   {48, 1.0, 48},
                                                   {64, 2.0, 128},
                                                   {128, 2.0, 256}})
            QTest::addRow("application icon %d at %gx", size, density)
                << applicationIcon() << size << density
                << QStringLiteral(":/icons/tarnvik-%1.png").arg(drawn);
    }

    void picturesAreSharpAtEachDensity() {
        QFETCH(QIcon, icon);
        QFETCH(int, size);
        QFETCH(qreal, density);
        QFETCH(QString, drawing);
        const QImage expected = plainImage(QImage(drawing));
        QVERIFY(!expected.isNull());
        QCOMPARE(plainImage(icon.pixmap(QSize(size, size), density).toImage()), expected);
    }

    // Under a dark palette the tree, the list and the status bar draw the
    // palette's light text on its dark ground, and the grip between the panes
    // is dark too: nothing of theirs is fixed to the colours of a light
    // desktop.
    void readableUnderDarkPalette() {
        TempDir dir;
        WindowFixture window;
        window.form.setPalette(darkPalette());
        window.open(archiveFile(dir.path(), "BUNDLE.000",
                                bundleWithFiles({{"\\data\\a.bin", "abc"}, {"\\top.bin", "xy"}})),
                    1);
        window.selectNode({QStringLiteral("data")});
        QCOMPARE(window.listRows(), QStringList{QStringLiteral("a.bin 3 0001022A")});

        QTreeView* tree = window.form.treeView();
        // The root's row, past its picture; the selection is on "data".
        const QRect rootText =
            tree->visualRect(window.form.treeModel()->rootIndex()).adjusted(24, 0, 0, 0);
        QTableView* list = window.form.reportView();
        const QRect sizeCell =
            list->visualRect(window.form.listModel()->index(0, EntryListModel::SizeColumn));
        auto* statusPanel = window.form.findChild<QStatusBar*>()->findChildren<QLabel*>().at(1);
        const std::pair<QWidget*, QRect> places[] = {{tree->viewport(), rootText},
                                                     {list->viewport(), sizeCell},
                                                     {statusPanel, statusPanel->rect()}};
        // One picture of the whole window, as the desktop shows it: what a
        // pane leaves unpainted shows the window's own ground.
        const QImage shot = plainImage(window.form.grab().toImage());
        for (const auto& [widget, textArea] : places) {
            const QRect area(widget->mapTo(&window.form, textArea.topLeft()), textArea.size());
            const QPoint ground = widget->mapTo(&window.form, widget->rect().bottomRight());
            QVERIFY2(isDark(shot.pixel(ground)), qPrintable(widget->objectName()));
            QVERIFY2(lightPixels(shot.copy(area)) > 0, qPrintable(widget->objectName()));
        }
        const QSplitterHandle* grip = window.form.findChild<QSplitter*>()->handle(1);
        QVERIFY(isDark(shot.pixel(grip->mapTo(&window.form, grip->rect().center()))));
    }

    // The logo screen keeps its own teal, whatever the palette.
    void logoScreenStaysTealUnderDarkPalette() {
        WindowFixture window;
        window.form.setPalette(darkPalette());
        window.form.miAbout1Click();
        const QImage shot = plainImage(window.form.clientArea()->grab().toImage());
        QCOMPARE(QColor(shot.pixel(2, 2)), QColor(0, 128, 128));
    }
};

TARNVIK_WINDOW_TEST_MAIN(DesktopLookTest)

#include "DesktopLookTest.moc"
