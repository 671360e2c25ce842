#include "EntryTreeModel.h"
#include "QtPath.h"
#include "WindowFixture.h"
#include "WindowTestMain.h"
#include "fixture/ArchiveImages.h"
#include "fixture/TempDir.h"

#include <QApplication>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <QTreeView>

using namespace tarnvik;
using namespace tarnvik::fixture;
using namespace tarnvik::ui;
using namespace tarnvik::ui::test;

namespace {

std::string smallDataFile() {
    return dataImage({{"a.bin", 1024, 7}, {"data", 0, 0, 32}, {"one", 16, 1}});
}

QString focusName(const TFormMain& form) {
    const QWidget* focus = form.focusWidget();
    return focus ? focus->objectName() : QStringLiteral("none");
}

// Where the keyboard goes after each of `presses` of Tab.
QStringList tabStops(TFormMain& form, int presses) {
    QStringList stops;
    for (int press = 0; press < presses; ++press) {
        QTest::keyClick(form.focusWidget(), Qt::Key_Tab);
        stops.push_back(focusName(form));
    }
    return stops;
}

} // namespace

class KeyboardFocusTest : public QObject {
    Q_OBJECT

private slots:
    // However an archive is opened, the keyboard is on its root in the
    // tree, so that Down moves at once.
    void openPutsTheKeyboardOnTheRoot_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("File > Open...") << "open";
        QTest::newRow("command line") << "argument";
        QTest::newRow("File > Open... from the logo screen") << "logo";
        QTest::newRow("again, from the list") << "again";
    }

    void openPutsTheKeyboardOnTheRoot() {
        QFETCH(QString, how);
        TempDir dir;
        const std::filesystem::path file = archiveFile(dir.path(), "X.DAT", smallDataFile());
        WindowFixture window;
        TFormMain& form = window.form;
        form.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        if (how == "logo")
            form.miAbout1Click();
        if (how == "again") {
            window.open(file, 2);
            window.selectNode({"data"});
            form.reportView()->setFocus();
        }
        if (how == "argument")
            form.openArchiveFile(qPath(file));
        else
            window.open(file, 2);

        QTreeView* tree = form.treeView();
        const QModelIndex root = form.treeModel()->rootIndex();
        QCOMPARE(focusName(form), QStringLiteral("TreeView"));
        QCOMPARE(QApplication::focusWidget(), tree);
        QCOMPARE(tree->currentIndex(), root);
        QCOMPARE(tree->selectionModel()->selectedIndexes(), QModelIndexList{root});
        QTest::keyClick(tree, Qt::Key_Down);
        QCOMPARE(tree->currentIndex(), window.nodeIndex({"a.bin"}));
        QCOMPARE(form.statusText(0), QStringLiteral("Name: a.bin"));
    }

    // Tab goes round the tree, the find field while it shows, and the list;
    // the window's client area, a container, is never one of its stops.
    void tabGoesRoundTreeFindAndList() {
        TempDir dir;
        WindowFixture window;
        TFormMain& form = window.form;
        form.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        window.open(archiveFile(dir.path(), "X.DAT", smallDataFile()), 2);

        QCOMPARE(tabStops(form, 3), (QStringList{"ListView", "TreeView", "ListView"}));
        form.miFind1Click();
        QCOMPARE(focusName(form), QStringLiteral("FindField"));
        QCOMPARE(tabStops(form, 3), (QStringList{"ListView", "TreeView", "FindField"}));
    }

    // Shown by a key or a click on the logo, the panes take the keyboard
    // from the logo.
    void panesShownFromTheLogoTakeTheKeyboard() {
        WindowFixture window;
        TFormMain& form = window.form;
        form.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        form.miAbout1Click();
        QCOMPARE(QApplication::focusWidget(), form.clientArea());
        QTest::keyClick(form.clientArea(), Qt::Key_A);
        QVERIFY(!form.logoScreenShown());
        QCOMPARE(focusName(form), QStringLiteral("TreeView"));
        QCOMPARE(form.clientArea()->focusPolicy(), Qt::NoFocus);
    }
};

TARNVIK_WINDOW_TEST_MAIN(KeyboardFocusTest)

#include "KeyboardFocusTest.moc"
