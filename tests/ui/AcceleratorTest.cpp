#include "EntryListModel.h"
#include "PreviewBytes.h"
#include "WindowFixture.h"
#include "WindowTestMain.h"
#include "fixture/ArchiveImages.h"
#include "fixture/TempDir.h"
#include "preview/PreviewPane.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QThreadPool>
#include <QTranslator>
#include <map>

using namespace tarnvik;
using namespace tarnvik::fixture;
using namespace tarnvik::ui;
using namespace tarnvik::ui::preview;
using namespace tarnvik::ui::test;

namespace {

// The texts that take each Alt+key at one time, and the keys that more than
// one takes.
class Accelerators {
public:
    void add(const QString& text) {
        const QKeySequence key = QKeySequence::mnemonic(text);
        if (!key.isEmpty())
            texts_[key.toString()] << text;
    }

    QStringList clashes() const {
        QStringList found;
        for (const auto& [key, texts] : texts_)
            if (texts.size() > 1)
                found << key + QStringLiteral(": ") + texts.join(QStringLiteral(", "));
        return found;
    }

private:
    std::map<QString, QStringList> texts_;
};

// What Alt+key reaches in the window itself: the menu bar's menus and every
// shown button, and label that moves the focus to its buddy. A hidden widget
// takes no key.
QStringList windowClashes(const TFormMain& form) {
    Accelerators keys;
    for (const QAction* menu : form.menuBar()->actions())
        if (menu->isVisible())
            keys.add(menu->text());
    for (const QWidget* widget : form.findChildren<QWidget*>()) {
        if (!widget->isVisible())
            continue;
        if (const auto* button = qobject_cast<const QAbstractButton*>(widget))
            keys.add(button->text());
        else if (const auto* label = qobject_cast<const QLabel*>(widget); label && label->buddy())
            keys.add(label->text());
        else if (const auto* group = qobject_cast<const QGroupBox*>(widget))
            keys.add(group->title());
    }
    return keys.clashes();
}

// What a key reaches while `menu` is open, and in each menu it leads to.
QStringList menuClashes(const QMenu& menu) {
    Accelerators keys;
    QStringList clashes;
    for (const QAction* item : menu.actions()) {
        if (!item->isVisible() || item->isSeparator())
            continue;
        keys.add(item->text());
        if (const QMenu* submenu = item->menu())
            clashes << menuClashes(*submenu);
    }
    const QString title = QString(menu.title()).remove(QLatin1Char('&'));
    for (const QString& clash : keys.clashes())
        clashes << title + QStringLiteral(" menu, ") + clash;
    return clashes;
}

QImage stripes() {
    QImage image(8, 8, QImage::Format_RGB32);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            image.setPixel(x, y, x % 2 ? qRgb(250, 20, 20) : qRgb(20, 20, 250));
    return image;
}

// One entry that each kind of preview shows as itself, so that every page
// of the pane is seen in every way of showing it.
std::string archiveOfEachKind() {
    return bundleWithFiles({{"\\art\\readme.txt", "Read me"},
                            {"\\art\\ship.bmp", bmp24(stripes())},
                            {"\\art\\engine.wav", wave8(8000, std::string(800, '\x80'))},
                            {"\\art\\ship.raw", std::string(64000, '\x07')},
                            {"\\art\\ship.pal", std::string(768, '\x20')}});
}

} // namespace

class AcceleratorTest : public QObject {
    Q_OBJECT

    QTranslator translator;

private slots:
    void cleanup() { QCoreApplication::removeTranslator(&translator); }

    // Alt and a letter reach one thing only: a menu of the menu bar, or a
    // control of the pane, whatever the pane shows; and a letter in an open
    // menu one item of it. The window is walked with each entry shown in each
    // way, its find field shown, and the menus of a file and a folder.
    void noTwoThingsShareAnAccelerator_data() {
        QTest::addColumn<QString>("catalogue");
        QTest::newRow("English") << QString();
        QTest::newRow("German") << QStringLiteral(":/i18n/tarnvik_de.qm");
        QTest::newRow("French") << QStringLiteral(":/i18n/tarnvik_fr.qm");
    }
    void noTwoThingsShareAnAccelerator() {
        QFETCH(QString, catalogue);
        if (!catalogue.isEmpty()) {
            if (!translator.load(catalogue))
                QSKIP("The catalogue is not built into this window");
            QCoreApplication::installTranslator(&translator);
        }
        TempDir dir;
        const auto path = archiveFile(dir.path(), "BUNDLE.000", archiveOfEachKind());
        WindowFixture window;
        window.open(path, 1);
        window.form.miFind1Click();
        window.form.miPreview1Click();
        PreviewPane& pane = *window.form.previewPane();
        QStringList clashes;
        const auto look = [&](const QString& where) {
            for (const QString& clash : windowClashes(window.form))
                clashes << where + QStringLiteral(": ") + clash;
        };
        look(QStringLiteral("a folder"));
        for (const QString& name : {QStringLiteral("readme.txt"), QStringLiteral("ship.bmp"),
                                    QStringLiteral("engine.wav"), QStringLiteral("ship.raw")}) {
            window.selectNode({QStringLiteral("art"), name});
            for (int mode = 0; mode < pane.modeBox()->count(); ++mode) {
                emit pane.modeBox()->activated(mode);
                QThreadPool::globalInstance()->waitForDone();
                QCoreApplication::processEvents();
                look(QStringLiteral("%1 as %2").arg(name, pane.modeBox()->itemText(mode)));
            }
        }
        for (const QAction* menu : window.form.menuBar()->actions())
            clashes << menuClashes(*menu->menu());
        const QModelIndex file =
            window.nodeIndex({QStringLiteral("art"), QStringLiteral("ship.bmp")});
        const QModelIndex folder = window.nodeIndex({QStringLiteral("art")});
        window.selectNode();
        for (const std::unique_ptr<QMenu>& menu :
             {window.form.treeNodeMenu(file), window.form.treeNodeMenu(folder),
              window.form.listRowMenu(window.form.listModel()->index(0, 0))})
            clashes << menuClashes(*menu);
        window.selectNode({QStringLiteral("art")});
        clashes << menuClashes(*window.form.listRowMenu(window.form.listModel()->index(0, 0)));

        clashes.removeDuplicates();
        for (const QString& clash : clashes)
            qWarning("%s", qPrintable(clash));
        QVERIFY2(clashes.isEmpty(), qPrintable(clashes.value(0)));
    }
};

TARNVIK_WINDOW_TEST_MAIN(AcceleratorTest)

#include "AcceleratorTest.moc"
