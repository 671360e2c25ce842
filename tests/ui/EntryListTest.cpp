/*
 * Drives the window's entry list by mouse, keyboard and menu actions, then checks its rows,
 * selection and sort arrow. ListWindow writes the given records to an archive in a temporary
 * folder, opens it and selects the root, so each test starts from a freshly filled list. A slot
 * ending in _data feeds the slot named like it, which Qt runs once per row of data, with a new
 * window each time. Row numbers mean the order on screen at that moment, so they change with a
 * sort. The focused row and the selected rows are separate states and are checked separately.
 */
#include "EntryListModel.h"
#include "WindowFixture.h"
#include "WindowTestMain.h"
#include "fixture/ArchiveImages.h"
#include "fixture/TempDir.h"

#include <QAction>
#include <QHeaderView>
#include <QListView>
#include <QStackedWidget>
#include <QTableView>
#include <QTest>
#include <QTreeView>

using namespace tarnvik;
using namespace tarnvik::fixture;
using namespace tarnvik::ui;
using namespace tarnvik::ui::test;

namespace {

using Records = std::vector<DataRecord>;

// Rows folder, file, folder, file.
const Records Mixed = {{"dir1", 0, 0, 32}, {"f1", 10, 1}, {"dir2", 0, 0, 32}, {"f2", 20, 2}};

// The window showing the root of a Data file of these records.
struct ListWindow : WindowFixture {
    // Members are built before this body runs, so dir already exists when the archive is written
    // into it.
    explicit ListWindow(const Records& records) {
        open(archiveFile(dir.path(), "X.DAT", dataImage(records)), 2);
        selectNode();
    }
    // Looks the action up by object name; callers use the result unchecked, so the name must match
    // exactly.
    QAction* action(const char* name) const {
        return form.findChild<QAction*>(QLatin1String(name));
    }
    // The value each row sorts by, a folder's size and offset showing as 0.
    QStringList sortKeys(int column) const {
        // Starts from the texts shown in the column and overwrites those of folder rows. An offset
        // becomes 00000000, in the eight-digit form of the file rows, so the result compares
        // directly with the lists in sort_data.
        QStringList keys = listColumn(column);
        for (qsizetype row = 0; row < keys.size(); ++row)
            if (form.listModel()->kind(static_cast<int>(row)) == ekFolder)
                keys[row] = column == EntryListModel::NameColumn   ? keys[row]
                            : column == EntryListModel::SizeColumn ? QStringLiteral("0")
                                                                   : QStringLiteral("00000000");
        return keys;
    }
    // The column the header shows the rows sorted by, ascending; -1 for none.
    int sortIndicator() const {
        const QHeaderView* header = form.reportView()->horizontalHeader();
        if (!header->isSortIndicatorShown() || header->sortIndicatorSection() < 0)
            return -1;
        // Descending gives -2, which is neither a column nor the -1 for no sorting, so a test
        // expecting either of those fails.
        return header->sortIndicatorOrder() == Qt::AscendingOrder ? header->sortIndicatorSection()
                                                                  : -2;
    }
    // Aims at the middle of the section, since a press near its edge would grab the resize handle.
    // The position is taken in viewport coordinates, which allow for scrolling.
    void clickHeader(int column) {
        QHeaderView* header = form.reportView()->horizontalHeader();
        QTest::mouseClick(
            header->viewport(), Qt::LeftButton, {},
            QPoint(header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
                   header->height() / 2));
    }

    TempDir dir;
};

} // namespace

class EntryListTest : public QObject {
    Q_OBJECT

private slots:
    void folderRowsAreNeverSelected() {
        ListWindow window(Mixed);
        // A folder row takes the keyboard, but is never selected.
        window.clickRow(0);
        QCOMPARE(window.selectedRows(), QList<int>{});
        // The focus did move to the folder, so the empty selection is not just a click that
        // missed.
        QCOMPARE(window.form.listSelection()->currentIndex().row(), 0);

        window.ctrlClickRows({1, 3});
        QCOMPARE(window.selectedRows(), (QList<int>{1, 3}));
        // Row 2 is dir2: Ctrl+click moves the focus there but neither adds the row nor drops the
        // files.
        window.ctrlClickRows({2});
        QCOMPARE(window.selectedRows(), (QList<int>{1, 3}));
        QCOMPARE(window.form.listSelection()->currentIndex().row(), 2);

        window.clickRow(1);
        // The range from row 1 to row 3 spans the folder in row 2, which must be left out.
        window.clickRow(3, Qt::ShiftModifier);
        QCOMPARE(window.selectedRows(), (QList<int>{1, 3}));

        window.form.reportView()->selectAll();
        QCOMPARE(window.selectedRows(), (QList<int>{1, 3}));

        // A plain click on a folder clears the selection and selects nothing.
        window.clickRow(2);
        QCOMPARE(window.selectedRows(), QList<int>{});
    }

    // Moving onto a folder row clears the selection, a move with Shift or
    // Ctrl keeps it; the folder row is never selected.
    void keyboardReachesAFolderWithoutSelectingIt_data() {
        // The flags travel as an int and are turned back into keyboard modifiers when the key is
        // sent.
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QList<int>>("selected");
        QTest::newRow("plain") << int(Qt::NoModifier) << QList<int>{};
        QTest::newRow("shift") << int(Qt::ShiftModifier) << QList<int>{1};
        QTest::newRow("ctrl") << int(Qt::ControlModifier) << QList<int>{1};
    }

    void keyboardReachesAFolderWithoutSelectingIt() {
        QFETCH(int, modifiers);
        QFETCH(QList<int>, selected);
        ListWindow window(Mixed);
        window.clickRow(1);
        window.form.reportView()->setFocus();
        // Down from f1 in row 1 lands on dir2 in row 2.
        QTest::keyClick(window.form.reportView(), Qt::Key_Down, Qt::KeyboardModifiers(modifiers));
        QCOMPARE(window.form.listSelection()->currentIndex().row(), 2);
        QCOMPARE(window.selectedRows(), selected);
    }

    void saveAsFollowsTheSelection() {
        ListWindow window(Mixed);
        // The state is read from the action itself, with no menu opened, so it has to follow each
        // selection change at once.
        QAction* saveAs = window.action("miSaveAs1");
        QVERIFY(!saveAs->isEnabled());
        window.clickRow(0);
        QVERIFY(!saveAs->isEnabled());
        window.clickRow(1);
        QVERIFY(saveAs->isEnabled());
        window.ctrlClickRows({3});
        QCOMPARE(window.selectedRows(), (QList<int>{1, 3}));
        // One of two deselected: one is left to save.
        window.ctrlClickRows({1});
        QVERIFY(saveAs->isEnabled());
        // The last one deselected, with the focus still on a file row.
        window.ctrlClickRows({3});
        QCOMPARE(window.selectedRows(), QList<int>{});
        QCOMPARE(window.form.listSelection()->currentIndex().row(), 3);
        QVERIFY(!saveAs->isEnabled());
        // A click on a folder row clears the selection.
        window.clickRow(1);
        QVERIFY(saveAs->isEnabled());
        window.clickRow(2);
        QCOMPARE(window.selectedRows(), QList<int>{});
        QVERIFY(!saveAs->isEnabled());
        // A refilled list has nothing selected.
        window.clickRow(1);
        // Showing another node replaces the rows, and the selection of f1 must not carry over to
        // the new ones.
        window.selectNode({"dir1"});
        QVERIFY(!saveAs->isEnabled());
    }

    void sort_data() {
        // The tag counts from 1 while columns count from 0: tag 2 is the size, in column 1.
        QTest::addColumn<int>("tag");
        QTest::addColumn<Records>("records");
        QTest::addColumn<QStringList>("keys");
        // Plain byte order would put the capitals first: B, C, a, b.
        QTest::newRow("by name, collated and case-sensitive")
            << 1 << Records{{"b.bin", 1, 1}, {"C.bin", 2, 2}, {"B.bin", 3, 3}, {"a.bin", 4, 4}}
            << QStringList{"a.bin", "b.bin", "B.bin", "C.bin"};
        QTest::newRow("by name, folders among files")
            << 1 << Records{{"m", 1, 1}, {"k", 0, 0, 32}, {"z", 0, 0, 32}, {"a", 2, 2}}
            << QStringList{"a", "k", "m", "z"};
        // Read as a signed 32-bit number, 4294967295 would be -1 and come first instead of last.
        QTest::newRow("by size, unsigned")
            << 2 << Records{{"ten", 1, 10}, {"max", 2, 4294967295u}, {"zero", 3, 0}}
            << QStringList{"0", "10", "4294967295"};
        // Both rows of size 5 give the same key, so the order between them is left open.
        QTest::newRow("by size, a folder as 0")
            << 2 << Records{{"ten", 1, 10}, {"dir", 0, 0, 32}, {"five", 2, 5}, {"also5", 3, 5}}
            << QStringList{"0", "5", "5", "10"};
        // The folder's 0 sorts before 0x10, and FFFFFFFF must come last, not first as a signed -1.
        QTest::newRow("by offset, unsigned, a folder first")
            << 3
            << Records{{"x", 0x30, 1}, {"y", 0xFFFFFFFFu, 1}, {"dir", 0, 0, 32}, {"z", 0x10, 1}}
            << QStringList{"00000000", "00000010", "00000030", "FFFFFFFF"};
    }

    void sort() {
        QFETCH(int, tag);
        QFETCH(Records, records);
        QFETCH(QStringList, keys);
        ListWindow window(records);
        // A list just filled shows no sort arrow, so the arrow found later comes from the action.
        QCOMPARE(window.sortIndicator(), -1);
        const char* items[] = {"mibyName1", "mibySize1", "mibyOffset1"};
        window.action(items[tag - 1])->trigger();
        // Keys are compared rather than names, so rows with equal keys may stand in either order.
        QCOMPARE(window.sortKeys(tag - 1), keys);
        QCOMPARE(window.sortIndicator(), tag - 1);
        QCOMPARE(window.form.busyDepth(), 0);
        // One order only: sorting again changes nothing.
        const QStringList rows = window.listRows();
        window.action(items[tag - 1])->trigger();
        QCOMPARE(window.listRows(), rows);
    }

    void headerClicksSort_data() {
        QTest::addColumn<int>("column");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("Name") << 0 << QStringList{"a", "b", "c"};
        QTest::newRow("Size") << 1 << QStringList{"c", "a", "b"};
        QTest::newRow("Offset") << 2 << QStringList{"b", "c", "a"};
    }

    // Qt's header turns its arrow round when the same section is clicked again. The second click
    // here must leave both rows and arrow ascending; a descending arrow would read as -2.
    void headerClicksSort() {
        QFETCH(int, column);
        QFETCH(QStringList, names);
        ListWindow window({{"b", 1, 3}, {"a", 3, 2}, {"c", 2, 1}});
        window.clickHeader(column);
        QCOMPARE(window.listColumn(EntryListModel::NameColumn), names);
        window.clickHeader(column);
        QCOMPARE(window.listColumn(EntryListModel::NameColumn), names);
        QCOMPARE(window.sortIndicator(), column);
    }

    void sortKeepsSelectionAndNextFillIsInTreeOrder() {
        ListWindow window({{"b", 1, 3}, {"a", 3, 2}, {"c", 2, 1}, {"d", 0, 0, 32}});
        window.ctrlClickRows({0, 2});
        // Rows 0 and 2 are b and c. Sorted by name they move to rows 1 and 2, and the selection
        // has to move with them.
        window.form.miSortByClick(1);
        QCOMPARE(window.listColumn(EntryListModel::NameColumn), (QStringList{"a", "b", "c", "d"}));
        QCOMPARE(window.selectedRows(), (QList<int>{1, 2}));
        // Going to d and back to the root refills the list, which returns to the order of the
        // records with no arrow: a sort lasts only until the next fill.
        window.selectNode({"d"});
        window.selectNode();
        QCOMPARE(window.listColumn(EntryListModel::NameColumn), (QStringList{"b", "a", "c", "d"}));
        QCOMPARE(window.sortIndicator(), -1);
    }

    void viewStyleSwitchKeepsRowsAndSelection() {
        ListWindow window(Mixed);
        window.ctrlClickRows({1, 3});
        window.action("miList1")->trigger();
        QCOMPARE(window.form.panelRight()->currentWidget(), window.form.listStyleView());
        QVERIFY(window.action("miList1")->isChecked());
        QVERIFY(!window.action("miDetails1")->isChecked());
        // Both views must hold the very same selection model; this is what lets the selection
        // survive the switch without being copied.
        QCOMPARE(window.form.listStyleView()->selectionModel(), window.form.listSelection());
        QCOMPARE(window.selectedRows(), (QList<int>{1, 3}));
        QCOMPARE(window.form.listStyleView()->flow(), QListView::TopToBottom);
        QVERIFY(window.form.listStyleView()->isWrapping());

        // Clicking in the list style selects in the one shared selection.
        const QRect row0 =
            window.form.listStyleView()->visualRect(window.form.listModel()->index(0, 0));
        // Row 0 is the folder dir1, so even with Ctrl the click leaves f1 and f2 selected and adds
        // nothing.
        QTest::mouseClick(window.form.listStyleView()->viewport(), Qt::LeftButton,
                          Qt::ControlModifier, row0.center());
        QCOMPARE(window.selectedRows(), (QList<int>{1, 3}));

        window.action("miDetails1")->trigger();
        QCOMPARE(window.form.panelRight()->currentWidget(), window.form.reportView());
        QVERIFY(!window.action("miList1")->isChecked());
        QVERIFY(window.action("miDetails1")->isChecked());
        QCOMPARE(window.selectedRows(), (QList<int>{1, 3}));
        // Checking the checked item again keeps it checked.
        window.action("miDetails1")->trigger();
        // The two styles exclude each other, so one must stay checked; a plain checkable action
        // would switch off here.
        QVERIFY(window.action("miDetails1")->isChecked());
    }
};

TARNVIK_WINDOW_TEST_MAIN(EntryListTest)

#include "EntryListTest.moc"
