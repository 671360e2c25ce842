/*
 * Drives the window's find the way a user does, through the shortcut or menu action and the find
 * field, and reads the outcome from the list model, the status texts and the column widths. Most
 * tests share one small bundle, written to a temporary folder when the test object is built. They
 * usually start with openAndFind, which selects data/ first, so that ending the find has a known
 * folder to go back to. One test builds a bundle of some three thousand files instead, to check
 * column widths.
 */
#include "EntryListModel.h"
#include "WindowFixture.h"
#include "WindowTestMain.h"
#include "fixture/ArchiveImages.h"
#include "fixture/FolderEntries.h"
#include "fixture/TempDir.h"

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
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

// readme.txt, data/ (levels/ (L01.BMP, l02.bmp), tone.wav), sound/ (Level.wav).
std::string sampleBundle() {
    return bundleWithFiles({{"\\readme.txt", "hello"},
                            {"\\data\\levels\\L01.BMP", "abcd"},
                            {"\\data\\levels\\l02.bmp", "ab"},
                            {"\\data\\tone.wav", "xyz123"},
                            {"\\sound\\Level.wav", "q"}});
}

// A find adds a Path column, so the header texts tell a list of results from the list of a folder.
QStringList headers(const QAbstractItemModel& model) {
    QStringList names;
    for (int column = 0; column < model.columnCount(); ++column)
        names.push_back(model.headerData(column, Qt::Horizontal).toString());
    return names;
}

} // namespace

// QTest runs each private slot as a test, and a slot ending in _data supplies the rows for the
// slot of the same name. Q_OBJECT in a .cpp file needs the generated moc file included at the end.
class FindTest : public QObject {
    Q_OBJECT

    TempDir folder;
    // Must stay below folder: members are initialised in the order of declaration, and this one
    // writes its file into that folder.
    std::filesystem::path bundle = archiveFile(folder.path(), "BUNDLE.000", sampleBundle());

    // The window with the sample open and data/ selected, the find field
    // shown by its shortcut.
    void openAndFind(WindowFixture& window) {
        window.open(bundle, 1);
        window.selectNode({"data"});
        // Shortcuts reach only an active window, so the key press has to wait until the window
        // system has made this one active.
        QApplication::setActiveWindow(&window.form);
        QVERIFY(QTest::qWaitForWindowActive(&window.form));
        QTest::keyClick(&window.form, Qt::Key_F, Qt::ControlModifier);
        QVERIFY(window.form.findField()->isVisible());
    }

private slots:
    void matches_data() {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QStringList>("paths");
        QTest::newRow("substring, any case")
            << "BMP" << QStringList{"data/levels/L01.BMP", "data/levels/l02.bmp"};
        // Only the entry's own name counts, not its path: L01.BMP lies in levels but is not found
        // by "lev".
        QTest::newRow("folders and files")
            << "lev" << QStringList{"data/levels", "sound/Level.wav"};
        // With a wildcard the pattern has to cover the name from end to end, instead of matching
        // anywhere in it.
        QTest::newRow("star: the whole name")
            << "*.wav" << QStringList{"data/tone.wav", "sound/Level.wav"};
        QTest::newRow("question mark: one character")
            << "l0?.bmp" << QStringList{"data/levels/L01.BMP", "data/levels/l02.bmp"};
        // The two literals join to "lev?", which fits names of exactly four characters. "levels"
        // has six and "Level.wav" nine, so nothing is found, though plain "lev" finds both.
        QTest::newRow("wildcard without star") << "lev"
                                                  "?"
                                               << QStringList{};
        QTest::newRow("nothing") << "zzz" << QStringList{};
        QTest::newRow("a character no name can hold") << QStringLiteral("\u03A9") << QStringList{};
    }

    void matches() {
        QFETCH(QString, pattern);
        QFETCH(QStringList, paths);
        WindowFixture window;
        openAndFind(window);
        // insert() enters the pattern as one edit, while keyClicks() in other tests passes through
        // each shorter prefix on the way.
        window.form.findField()->insert(pattern);

        QCOMPARE(window.listColumn(EntryListModel::PathColumn), paths);
        QCOMPARE(window.form.statusText(0), "Found: " + QString::number(paths.size()));
        QCOMPARE(headers(*window.form.listModel()),
                 (QStringList{"Name", "Size", "Offset", "Path"}));
    }

    void resultsShowSizesAndOffsets() {
        WindowFixture window;
        openAndFind(window);
        QTest::keyClicks(window.form.findField(), "*.bmp");
        QCOMPARE(window.listColumn(EntryListModel::NameColumn),
                 (QStringList{"L01.BMP", "l02.bmp"}));
        // The sizes are the lengths of the contents "abcd" and "ab".
        QCOMPARE(window.listColumn(EntryListModel::SizeColumn), (QStringList{"4", "2"}));
        QVERIFY(window.form.reportView()->columnWidth(EntryListModel::PathColumn) > 0);
    }

    // Every text of a folder's list shows whole, however far down its row is.
    // In a find the columns fit the rows found, not those an earlier pattern
    // found, and the path stays in view beside however long a name.
    void columnsFitTheRowsShown() {
        std::vector<BundleRecord> records;
        for (std::uint32_t i = 0; i < 3000; ++i)
            records.push_back({"\\many\\f" + std::to_string(i) + ".bin", i, i});
        // Row 2500 is far below the visible part and holds a long name and large numbers, so
        // widths measured from the first rows alone would cut its texts short.
        records[2500] = {"\\many\\a_name_much_longer_than_the_others_far_down.bin", 4294967295U,
                         0xDDDDDDDDU};
        records.push_back({"\\many\\deeper\\and\\deeper\\folders\\x.bin", 1, 2});
        // A name of 187 characters, the 183 letters and ".bin", which would push the path out of
        // view if its column were as wide as the text.
        records.push_back({"\\many\\" + std::string(183, 'n') + ".bin", 1, 2});
        TempDir dir;
        WindowFixture window;
        window.form.resize(1280, 800);
        window.open(archiveFile(dir.path(), "BUNDLE.000", bundleImage(records)), 1);
        window.selectNode({"many"});
        const QTableView& view = *window.form.reportView();
        // Names the first cell whose text needs more width than its column has, or returns an
        // empty string when all fit. lastColumn is included in the check.
        const auto cutShort = [&](int lastColumn) {
            const QAbstractItemModel& model = *view.model();
            for (int column = 0; column <= lastColumn; ++column)
                for (int row = 0; row < model.rowCount(); ++row)
                    if (view.columnWidth(column) <
                        view.sizeHintForIndex(model.index(row, column)).width())
                        return QStringLiteral("row %1, column %2").arg(row).arg(column);
            return QString();
        };
        QCOMPARE(cutShort(EntryListModel::OffsetColumn), QString());

        window.form.miFind1Click();
        QLineEdit& field = *window.form.findField();
        field.setText(QStringLiteral("nnn"));
        // The long name is the only match here. Its column may take about half of the view, so the
        // path has to start no further right than that half plus the size and offset columns.
        const int pathLeft = view.columnViewportPosition(EntryListModel::PathColumn);
        QVERIFY2(pathLeft <
                     view.viewport()->width() / 2 + view.columnWidth(1) + view.columnWidth(2) + 1,
                 qPrintable(QString::number(pathLeft)));
        // Some text must be cut short now, which shows that the name column was really limited and
        // did not merely happen to fit.
        QCOMPARE(cutShort(EntryListModel::OffsetColumn) == QString(), false);

        // The number of matches swings widely: "f12" finds 111 files (f12, f120 to f129, f1200 to
        // f1299), "f1" finds 1111, and "*" finds everything, the very long name included.
        for (const char* pattern : {"f1", "f12", "a", "*"}) {
            field.setText(QLatin1String(pattern));
            QVERIFY(view.columnViewportPosition(EntryListModel::PathColumn) <
                    view.viewport()->width());
        }
        // Straight after "*" the name column has to shrink again. These short names need less than
        // 200 pixels, and even the paths show whole.
        field.setText(QStringLiteral("f12"));
        QCOMPARE(cutShort(EntryListModel::PathColumn), QString());
        QVERIFY2(view.columnWidth(EntryListModel::NameColumn) < 200,
                 qPrintable(QString::number(view.columnWidth(EntryListModel::NameColumn))));
    }

    // Escape, or an empty field, brings back the folder the list showed.
    void goingBack_data() {
        QTest::addColumn<bool>("escape");
        QTest::addColumn<bool>("fieldShown");
        QTest::newRow("escape") << true << false;
        QTest::newRow("empty field") << false << true;
    }

    void goingBack() {
        QFETCH(bool, escape);
        QFETCH(bool, fieldShown);
        WindowFixture window;
        openAndFind(window);
        QLineEdit* field = window.form.findField();
        QTest::keyClicks(field, "wav");
        QCOMPARE(window.form.listModel()->rowCount(), 2);
        if (escape)
            QTest::keyClick(field, Qt::Key_Escape);
        else
            field->clear();

        // The two entries of data/ are back, not the two results of "wav"; the counts are equal,
        // so the names have to be compared.
        QCOMPARE(window.listColumn(EntryListModel::NameColumn),
                 (QStringList{"levels", "tone.wav"}));
        QCOMPARE(headers(*window.form.listModel()), (QStringList{"Name", "Size", "Offset"}));
        QCOMPARE(window.form.statusText(0), QStringLiteral("Name: data"));
        QCOMPARE(window.form.statusText(1), QStringLiteral("Element(s): 2"));
        QCOMPARE(field->isVisible(), fieldShown);
        QCOMPARE(field->text(), QString());
    }

    // Sorting, selection and Save As work on the results as on a folder.
    void resultsAreRowsLikeAnyOther() {
        WindowFixture window;
        openAndFind(window);
        QTest::keyClicks(window.form.findField(), "l");
        QCOMPARE(window.listColumn(EntryListModel::NameColumn),
                 (QStringList{"levels", "L01.BMP", "l02.bmp", "Level.wav"}));

        // Sorted by size, the folder stays on top and the files follow with 1, 2 and 4 bytes.
        window.form.ListViewColumnClick(EntryListModel::SizeColumn);
        QCOMPARE(window.listColumn(EntryListModel::NameColumn),
                 (QStringList{"levels", "Level.wav", "l02.bmp", "L01.BMP"}));

        // Row 0 is the folder levels, and clicking it leaves nothing selected. Rows 1 and 3 are
        // Level.wav and L01.BMP in the order just sorted.
        window.clickRow(0);
        QVERIFY(window.selectedRows().isEmpty());
        window.ctrlClickRows({1, 3});
        QCOMPARE(window.selectedRows(), (QList<int>{1, 3}));
        // Found in two folders, they are saved under their paths.
        const TempDir out;
        window.dialogs.folderAnswer = QString::fromStdString(out.path().string());
        window.form.miSaveAs1Click();
        // Several files are saved with one question for a folder, and no file name is proposed.
        QCOMPARE(window.dialogs.proposedNames, QStringList());
        QCOMPARE(window.dialogs.folderTitles, QStringList{"Save to folder"});
        QCOMPARE(readFile(out / "sound" / "Level.wav"), std::string("q"));
        QCOMPARE(readFile(out / "data" / "levels" / "L01.BMP"), std::string("abcd"));
        // Only the two folders stand at the top, so neither file was also written there without
        // its path.
        QCOMPARE(entriesIn(out.path()),
                 (FolderEntries{{"data", "<folder>"}, {"sound", "<folder>"}}));
    }

    void listStyleShowsTheResults() {
        WindowFixture window;
        openAndFind(window);
        // The list style is chosen while the find field is already open, so the results have to
        // reach this view as well.
        window.form.miViewStyleClick(window.form.findChild<QAction*>("miList1"));
        QTest::keyClicks(window.form.findField(), "*.wav");
        QListView* list = window.form.listStyleView();
        QCOMPARE(window.form.panelRight()->currentWidget(), list);
        QCOMPARE(list->model()->rowCount(), 2);
        QCOMPARE(list->model()->index(1, 0).data().toString(), QStringLiteral("Level.wav"));
    }

    // A folder chosen in the tree ends the find; so does opening an archive,
    // and the next find looks in the new one.
    void treeAndOpenEndTheFind() {
        WindowFixture window;
        openAndFind(window);
        QLineEdit* field = window.form.findField();
        QTest::keyClicks(field, "wav");
        window.selectNode({"sound"});
        QVERIFY(!field->isVisible());
        QCOMPARE(window.listColumn(EntryListModel::NameColumn), QStringList{"Level.wav"});

        QTest::keyClick(&window.form, Qt::Key_F, Qt::ControlModifier);
        QTest::keyClicks(field, "wav");
        // The second archive is opened in the middle of a find, so the open itself has to end it.
        const auto other =
            archiveFile(folder.path(), "BUNDLE.001", bundleWithFiles({{"\\x.wav", "1"}}));
        window.open(other, 1);
        QVERIFY(!field->isVisible());
        QCOMPARE(window.listColumn(EntryListModel::NameColumn), QStringList{"x.wav"});
        QTest::keyClick(&window.form, Qt::Key_F, Qt::ControlModifier);
        QTest::keyClicks(field, "wav");
        // An entry at the root has just its name as path. The two matches of the first bundle must
        // be gone.
        QCOMPARE(window.listColumn(EntryListModel::PathColumn), QStringList{"x.wav"});
    }

    // A find begun as the archive opens goes back to the root, which the
    // open listed.
    void goingBackToTheRootListedAtOpen() {
        // Nothing is selected in the tree by the test, so going back relies on the listing made by
        // the open itself.
        WindowFixture window;
        window.open(bundle, 1);
        window.form.miFind1Click();
        QTest::keyClicks(window.form.findField(), "wav");
        QCOMPARE(window.form.statusText(0), QStringLiteral("Found: 2"));
        QTest::keyClick(window.form.findField(), Qt::Key_Escape);
        QCOMPARE(window.listColumn(EntryListModel::NameColumn),
                 (QStringList{"readme.txt", "data", "sound"}));
        QCOMPARE(window.form.statusText(0), QStringLiteral("Name: BUNDLE.000"));
        QCOMPARE(window.form.statusText(1), QStringLiteral("Element(s): 3"));
    }

    // The find can be started before anything is open and then gives an empty list.
    void findWithoutArchiveFindsNothing() {
        WindowFixture window;
        window.form.miFind1Click();
        QTest::keyClicks(window.form.findField(), "a");
        QCOMPARE(window.form.listModel()->rowCount(), 0);
    }
};

TARNVIK_WINDOW_TEST_MAIN(FindTest)
#include "FindTest.moc"
