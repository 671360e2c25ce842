/*
 * Drives the window with clicks, keys and menu actions, and checks what double-click, Enter and
 * the menus of list rows and tree nodes lead to. Each test opens the same bundle file in a
 * WindowFixture of its own; the list tests then select a tree node, which decides the rows shown,
 * before they act on a row by its number. Menus are asked for through listRowMenu and treeNodeMenu
 * and their actions triggered by text, so no popup has to be opened. Results are read back from
 * the tree's current index, the list, the preview pane, the clipboard or a saved file.
 */
#include "EntryListModel.h"
#include "EntryTreeModel.h"
#include "WindowFixture.h"
#include "WindowTestMain.h"
#include "fixture/ArchiveImages.h"
#include "fixture/TempDir.h"
#include "preview/PreviewPane.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMenu>
#include <QSet>
#include <QTableView>
#include <QTest>
#include <QTreeView>

using namespace tarnvik;
using namespace tarnvik::fixture;
using namespace tarnvik::ui;
using namespace tarnvik::ui::test;

namespace {

// readme.txt, data/ (levels/ (l01.bmp), tone.wav).
std::string sampleBundle() {
    // The tests rely on this layout: below data, row 0 is the folder levels and row 1 is tone.wav,
    // whose six bytes are compared after a save.
    return bundleWithFiles({{"\\readme.txt", "hello"},
                            {"\\data\\levels\\l01.bmp", "abcd"},
                            {"\\data\\tone.wav", "xyz123"}});
}

// Separators become "-" and the ampersands stay in the texts, so a comparison covers order,
// grouping and mnemonics at once.
QStringList captions(const QMenu& menu) {
    QStringList texts;
    for (const QAction* action : menu.actions())
        texts.push_back(action->isSeparator() ? QStringLiteral("-") : action->text());
    return texts;
}

// The text must match exactly, ampersand included. Callers use the result without testing it, so a
// caption that is not in the menu would end in a null pointer call.
QAction* action(const QMenu& menu, const QString& text) {
    for (QAction* item : menu.actions())
        if (item->text() == text)
            return item;
    return nullptr;
}

} // namespace

class RowActionsTest : public QObject {
    Q_OBJECT

    TempDir folder;
    // Initialised from folder, so it has to stay declared after it: members are set up in the
    // order of their declaration.
    std::filesystem::path bundle = archiveFile(folder.path(), "BUNDLE.000", sampleBundle());

    // Aims at the middle of the row's first cell. Mouse events of a table view go to its viewport,
    // and visualRect gives viewport coordinates, so the two belong together.
    void doubleClickRow(WindowFixture& window, int row) {
        QTableView* view = window.form.reportView();
        const QRect rect = view->visualRect(window.form.listModel()->index(row, 0));
        // A double-click as the window system delivers it: a click, then
        // the second press as a double-click, then its release.
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, rect.center());
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, rect.center());
        QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, rect.center());
    }

private slots:
    // A folder row leads into the folder: the tree selects it, even from a
    // find's results, where the folder lies deep down.
    void doubleClickOnAFolderGoesIntoIt_data() {
        QTest::addColumn<QString>("findPattern");
        QTest::newRow("folder list") << QString();
        QTest::newRow("find results") << QStringLiteral("lev");
    }

    void doubleClickOnAFolderGoesIntoIt() {
        QFETCH(QString, findPattern);
        WindowFixture window;
        window.open(bundle, 1);
        window.selectNode({"data"});
        // An empty pattern means the plain folder list; otherwise typing "lev" brings up the find
        // results. Both must have levels in row 0, which is checked before the double-click that
        // relies on it.
        if (!findPattern.isEmpty()) {
            window.form.miFind1Click();
            QTest::keyClicks(window.form.findField(), findPattern);
        }
        QCOMPARE(window.listColumn(EntryListModel::NameColumn).front(), QStringLiteral("levels"));
        doubleClickRow(window, 0);

        QCOMPARE(window.form.treeView()->currentIndex(), window.nodeIndex({"data", "levels"}));
        QCOMPARE(window.listColumn(EntryListModel::NameColumn), QStringList{"l01.bmp"});
        QCOMPARE(window.form.statusText(0), QStringLiteral("Name: levels"));
        // Entering the folder also ends the find, since its results would no longer match the
        // selected node.
        QVERIFY(!window.form.findField()->isVisible());
    }

    // Double-click or Enter on a file row shows the file in the preview pane.
    void fileRowOpensThePreview_data() {
        QTest::addColumn<bool>("enter");
        QTest::newRow("double-click") << false;
        QTest::newRow("enter") << true;
    }

    void fileRowOpensThePreview() {
        QFETCH(bool, enter);
        WindowFixture window;
        window.open(bundle, 1);
        window.selectNode();
        // Must hold at the start, or the visible pane at the end would prove nothing.
        QVERIFY(window.form.previewPane()->isHidden());
        if (enter) {
            // The click makes row 0 current, so that Enter has a row to act on. The pane is then
            // hidden by hand: if it is visible at the end, Enter showed it and not the click.
            window.clickRow(0);
            window.form.previewPane()->hide();
            QTest::keyClick(window.form.reportView(), Qt::Key_Return);
        } else {
            doubleClickRow(window, 0);
        }
        QVERIFY(window.form.previewPane()->isVisible());
        QVERIFY(window.form.findChild<QAction*>("miPreview1")->isChecked());
        // A file row, unlike a folder row, must leave the tree where it was, here at the root.
        QCOMPARE(window.form.treeView()->currentIndex(), window.nodeIndex({}));
    }

    // The path column is what Copy Path should put on the clipboard: slashes between the parts and
    // none in front, although the bundle stores "\data\tone.wav".
    void listRowMenus_data() {
        QTest::addColumn<QStringList>("node");
        QTest::addColumn<QString>("row");
        QTest::addColumn<QStringList>("items");
        QTest::addColumn<QString>("path");
        QTest::newRow("file") << QStringList{"data"} << "tone.wav"
                              << QStringList{"Save &As...", "Rep&lace...", "&Extract...",   "-",
                                             "Copy &Path",  "-",           "P&roperties..."}
                              << "data/tone.wav";
        // A folder can be opened or extracted, but has no Save As, Replace or Properties item.
        QTest::newRow("folder") << QStringList{"data"} << "levels"
                                << QStringList{"&Open", "&Extract...", "-", "Copy &Path"}
                                << "data/levels";
        QTest::newRow("top level")
            << QStringList{} << "readme.txt"
            << QStringList{"Save &As...", "Rep&lace...", "&Extract...",   "-",
                           "Copy &Path",  "-",           "P&roperties..."}
            << "readme.txt";
    }

    void listRowMenus() {
        QFETCH(QStringList, node);
        QFETCH(QString, row);
        QFETCH(QStringList, items);
        QFETCH(QString, path);
        WindowFixture window;
        window.open(bundle, 1);
        window.selectNode(node);
        // The row is looked up by caption, so the data rows need not know the order of the list.
        const int index =
            static_cast<int>(window.listColumn(EntryListModel::NameColumn).indexOf(row));
        const std::unique_ptr<QMenu> menu =
            window.form.listRowMenu(window.form.listModel()->index(index, 0));
        QVERIFY(menu);
        QCOMPARE(captions(*menu), items);
        // Each item is chosen by a key of its own.
        QSet<QChar> keys;
        // Takes the letter after the ampersand, in lower case because mnemonics ignore case. For a
        // file the letters are a, l, e, p and r: 5 different keys for 7 items less 2 separators.
        // Two items sharing a letter would make the set smaller than that. An item without an
        // ampersand would count with its first letter, as indexOf then gives -1.
        for (const QString& item : items)
            if (item != "-")
                keys.insert(item.at(item.indexOf('&') + 1).toLower());
        QCOMPARE(keys.size(), items.size() - items.count("-"));
        action(*menu, "Copy &Path")->trigger();
        QCOMPARE(QGuiApplication::clipboard()->text(), path);
        // An invalid index, as for a spot below the last row, yields no menu at all.
        QVERIFY(!window.form.listRowMenu({}));
    }

    void openInTheMenuGoesIntoTheFolder() {
        WindowFixture window;
        window.open(bundle, 1);
        window.selectNode({"data"});
        const std::unique_ptr<QMenu> menu =
            window.form.listRowMenu(window.form.listModel()->index(0, 0));
        // Must end at the same tree node as a double-click on that row.
        action(*menu, "&Open")->trigger();
        QCOMPARE(window.form.treeView()->currentIndex(), window.nodeIndex({"data", "levels"}));
    }

    void saveAsInTheMenuSavesTheSelection() {
        WindowFixture window;
        window.open(bundle, 1);
        window.selectNode({"data"});
        // Save As works on the selection, so the row is selected first; asking for the menu of row
        // 1 is not relied on to do that.
        window.clickRow(1);
        const std::unique_ptr<QMenu> menu =
            window.form.listRowMenu(window.form.listModel()->index(1, 0));
        const auto saved = folder / "saved.wav";
        // The answer has to be in place before the action is triggered, because the save asks for
        // its target during that call.
        window.dialogs.saveAnswer = QString::fromStdString(saved.string());
        action(*menu, "Save &As...")->trigger();
        QCOMPARE(readFile(saved), std::string("xyz123"));
    }

    void treeNodeMenus() {
        WindowFixture window;
        window.open(bundle, 1);
        QTreeView* tree = window.form.treeView();
        const std::unique_ptr<QMenu> rootMenu = window.form.treeNodeMenu(window.nodeIndex({}));
        QCOMPARE(captions(*rootMenu), (QStringList{"&Extract...", "Expand &All"}));
        // Makes sure that the expansion seen below comes from the action.
        QVERIFY(!tree->isExpanded(window.nodeIndex({"data"})));
        action(*rootMenu, "Expand &All")->trigger();
        QVERIFY(tree->isExpanded(window.nodeIndex({"data"})));
        // levels lies one step below data, so this shows that the action reaches deeper than the
        // root's children.
        QVERIFY(tree->isExpanded(window.nodeIndex({"data", "levels"})));

        // Files are nodes of the tree as well. Such a node gets Copy Path and Properties, which
        // the root lacks, and keeps Expand All.
        const std::unique_ptr<QMenu> menu =
            window.form.treeNodeMenu(window.nodeIndex({"data", "levels", "l01.bmp"}));
        QCOMPARE(captions(*menu),
                 (QStringList{"&Extract...", "Copy &Path", "Expand &All", "-", "P&roperties..."}));
        action(*menu, "Copy &Path")->trigger();
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("data/levels/l01.bmp"));
    }
};

// The class is declared in a .cpp file, so its meta-object code has to be included below; without
// it Q_OBJECT would leave undefined symbols.
TARNVIK_WINDOW_TEST_MAIN(RowActionsTest)
#include "RowActionsTest.moc"
