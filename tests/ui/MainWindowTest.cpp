/*
 * Drives the main window through its real widgets and actions and compares what the user would see
 * with fixed expectations. Most tests build an archive image in memory, write it into a temporary
 * folder and open it through a window whose dialogs are fakes: answers are queued beforehand, and
 * errors, warnings and proposed names are recorded for checking. Selecting a tree node then fills
 * the list and the status bar, which are read back as text. Tests that need a window build their
 * own, so no archive or selection carries over between them. Table-driven tests take their rows
 * from the function of the same name ending in _data.
 */
#include "ElidedLabel.h"
#include "EntryListModel.h"
#include "EntryTreeModel.h"
#include "ErrorBox.h"
#include "PlainText.h"
#include "QtPath.h"
#include "WindowFixture.h"
#include "WindowTestMain.h"
#include "archive/ArchiveError.h"
#include "archive/ArchiveFile.h"
#include "archive/Replacement.h"
#include "fixture/ArchiveImages.h"
#include "fixture/TempDir.h"
#include "fixture/TreeListing.h"

#include <QAbstractItemModelTester>
#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFontDatabase>
#include <QHeaderView>
#include <QHelpEvent>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSplitter>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTableView>
#include <QTest>
#include <QToolTip>
#include <QTreeView>
#include <QUrl>

using namespace tarnvik;
using namespace tarnvik::fixture;
using namespace tarnvik::ui;
using namespace tarnvik::ui::test;

// Lets QVariant hold this pointer type, which QTest::addColumn and QFETCH need in the error text
// test. The pointer carries errors of different classes through one column without slicing them to
// the base class.
Q_DECLARE_METATYPE(std::shared_ptr<std::exception>)

namespace {

using Lines = std::vector<std::string>;

// A Data file: a.bin and zero at the top, then data/ holding three files
// and two folders, one of which holds a file of its own.
std::string nestedDataFile() {
    // The fields are name, offset, size and, for folders, the byte length of the folder's records,
    // its own 32-byte record included. So data has 7 * 32: itself plus the six records after it,
    // nested ones counted too. sub has 2 * 32 for itself and deep, and empty has just its own 32.
    // Adding or removing a record below data means changing the length of every folder around it.
    // The entry two holds the largest 32-bit values, to catch a signed or narrowed conversion.
    return dataImage({{"a.bin", 1024, 7},
                      {"zero", 0, 0},
                      {"data", 0, 0, 7 * 32},
                      {"one", 16, 1},
                      {"sub", 0, 0, 2 * 32},
                      {"deep", 5, 6},
                      {"two", 4294967295u, 4294967295u},
                      {"empty", 0, 0, 32},
                      {"three", 48, 3}});
}

std::string smallBundle() {
    // Paths in a Bundle start with a backslash and use it between folders, so this yields a folder
    // data holding a.bin, and top.bin beside it. The contents are 3 and 2 bytes long, which is
    // where the sizes in the expected trees come from.
    return bundleWithFiles({{"\\data\\a.bin", "abc"}, {"\\top.bin", "xy"}});
}

std::string smallDataFile() {
    // One file of four bytes, listed by the tests as "f 4@8": size 4 at offset 8.
    return dataFileWithFiles({{"f", "four"}});
}

// Lists a menu's actions by object name in menu order. Separators are actions too, so they appear
// under their own names, such as miN5. menuName must be the object name of an existing QMenu,
// since the lookup result is used directly.
QStringList menuItems(const TFormMain& form, const char* menuName) {
    QStringList names;
    for (const QAction* item : form.findChild<QMenu*>(QLatin1String(menuName))->actions())
        names.push_back(item->objectName());
    return names;
}

// Stands in for the desktop's web browser.
class UrlCatcher : public QObject {
    Q_OBJECT

public slots:
    // QDesktopServices finds this slot by its name, given as a string, so renaming it compiles but
    // breaks the hand-over.
    void open(const QUrl& url) { opened.push_back(url); }

public:
    // Addresses in the order they arrived, so a test can check both what was opened and that it
    // was opened once.
    QList<QUrl> opened;
};

// Gives one word per column, such as "left,right,right". Only the AlignRight bit is looked at, so
// a column with no alignment, whose role value converts to 0, counts as left.
QString alignments(const QAbstractItemModel& model) {
    QStringList sides;
    for (int column = 0; column < model.columnCount(); ++column) {
        const auto alignment =
            Qt::Alignment(model.headerData(column, Qt::Horizontal, Qt::TextAlignmentRole).toInt());
        sides.push_back(alignment & Qt::AlignRight ? QStringLiteral("right")
                                                   : QStringLiteral("left"));
    }
    return sides.join(QLatin1Char(','));
}

} // namespace

// Qt Test runs each private slot as a test and calls a slot ending in _data first to fill the
// table, then the test once per row. A failed QVERIFY or QCOMPARE returns from the slot at once,
// so anything that must be undone has to be undone before the check or by a destructor. Tests that
// use both declare TempDir before the window, so that the window, with its open archive, is
// destroyed before the folder.
class MainWindowTest : public QObject {
    Q_OBJECT

private slots:
    void layoutAtStart() {
        WindowFixture window;
        const TFormMain& form = window.form;
        QStringList panels;
        QStringList widths;
        // Text and width are gathered in the same pass, so the two joined lists below line up
        // panel by panel.
        for (const QLabel* panel :
             form.findChild<QStatusBar*>(QStringLiteral("StatusBar"))->findChildren<QLabel*>()) {
            panels.push_back(panel->text());
            widths.push_back(QString::number(panel->width()));
        }
        const QAbstractItemModel& list = *form.listModel();
        QStringList columns;
        for (int column = 0; column < list.columnCount(); ++column)
            columns.push_back(list.headerData(column, Qt::Horizontal).toString());

        // Every fact carries a label and all are compared in a single step. A mismatch is then
        // reported with the label of the first differing entry, which tells what changed.
        const QStringList facts = {
            "caption=" + form.windowTitle(),
            "application title=" + applicationTitle(),
            // A display name of its own Qt would append to every caption.
            "display name=" + QGuiApplication::applicationDisplayName(),
            QStringLiteral("client=%1x%2")
                .arg(form.clientArea()->width())
                .arg(form.clientArea()->height()),
            "tree width=" + QString::number(form.treeView()->width()),
            "tree indent=" + QString::number(form.treeView()->indentation()),
            "tree root decorated=" + QString::number(form.treeView()->rootIsDecorated()),
            "splitter grip=" +
                QString::number(
                    form.findChild<QSplitter*>(QStringLiteral("Splitter"))->handleWidth()),
            "status panels=" + panels.join(QLatin1Char('|')),
            "status widths=" + widths.join(QLatin1Char(',')),
            "list columns=" + columns.join(QLatin1Char(',')),
            "list alignments=" + alignments(list),
            "list style report=" +
                QString::number(form.panelRight()->currentWidget() == form.reportView()),
            "open filter=" + form.openDialogSettings().filter,
            "open filter index=" + QString::number(form.openDialogSettings().filterIndex),
            "home page=" + form.homePageAddress(),
            "File=" + menuItems(form, "miFile1").join(QLatin1Char(' ')),
            "Edit=" + menuItems(form, "miEdit1").join(QLatin1Char(' ')),
            "View=" + menuItems(form, "miView1").join(QLatin1Char(' ')),
            "Help=" + menuItems(form, "miHelp1").join(QLatin1Char(' ')),
        };
        // Must keep the same order as the facts above. Qt falls back to the application name when
        // no display name is set, so that is the expected value rather than an empty string. The
        // second bar in "Name|Size|" stands before a third panel that has no text yet.
        // Neighbouring string literals join into one entry, which is why the long menu lines end
        // in a space inside the quotes.
        const QStringList expected = {
            "caption=Tarnvik 1.0",
            "application title=Tarnvik 1.0",
            "display name=" + QCoreApplication::applicationName(),
            "client=392x254",
            "tree width=202",
            "tree indent=19",
            "tree root decorated=0",
            "splitter grip=2",
            "status panels=Name|Size|",
            "status widths=123,123,123",
            "list columns=Name,Size,Offset",
            "list alignments=left,right,right",
            "list style report=1",
            "open filter=Bundle file (Bundle.00?)|BUNDLE.00?|Data file (*.dat)|*.DAT|Any file "
            "(*.*)|*.*",
            "open filter index=1",
            "home page=http://tarnvik.example.org/",
            "File=miOpen1 miReload1 miSave1 miSaveAs1 miExtract1 miN5 miReplace1 "
            "miReplaceFromFolder1 "
            "miCompareWith1 miN1 miExit1",
            "Edit=miFind1",
            "View=miList1 miDetails1 miN2 mibyName1 mibySize1 mibyOffset1 miN4 miPreview1 miN6 "
            "miOnlyChanges1",
            "Help=miHomePage1 miN3 miAbout1",
        };
        QCOMPARE(facts, expected);
    }

    // The row name doubles as the object name that menuItem looks up, so it has to match the
    // widget exactly. The enabled column describes a window with no archive open: reloading,
    // saving, extracting and replacing are off, while opening and comparing are on.
    void menuItem_data() {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<int>("tag");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<bool>("checkable");
        QTest::addColumn<bool>("checked");
        QTest::addColumn<QString>("shortcut");
        QTest::newRow("miFile1") << "&File" << 0 << true << false << false << "";
        QTest::newRow("miOpen1") << "&Open..." << 0 << true << false << false << "Ctrl+O";
        QTest::newRow("miReload1") << "Re&load" << 0 << false << false << false << "F5";
        QTest::newRow("miSave1") << "&Save" << 0 << false << false << false << "";
        QTest::newRow("miSaveAs1") << "Save &As..." << 0 << false << false << false << "Ctrl+S";
        QTest::newRow("miExtract1") << "&Extract..." << 0 << false << false << false << "";
        QTest::newRow("miReplace1") << "&Replace..." << 0 << false << false << false << "";
        QTest::newRow("miCompareWith1") << "Compare &With..." << 0 << true << false << false << "";
        QTest::newRow("miExit1") << "E&xit" << 0 << true << false << false << "Ctrl+Q";
        QTest::newRow("miView1") << "&View" << 0 << true << false << false << "";
        QTest::newRow("miList1") << "&List" << 1 << true << true << false << "";
        QTest::newRow("miDetails1") << "&Details" << 2 << true << true << true << "";
        QTest::newRow("mibyName1") << "by &Name" << 1 << true << false << false << "";
        QTest::newRow("mibySize1") << "by &Size" << 2 << true << false << false << "";
        QTest::newRow("mibyOffset1") << "by &Offset" << 3 << true << false << false << "";
        QTest::newRow("miPreview1") << "&Preview" << 0 << true << true << false << "F3";
        QTest::newRow("miOnlyChanges1") << "Only &Changes" << 0 << false << true << false << "";
        QTest::newRow("miHelp1") << "&Help" << 0 << true << false << false << "";
        QTest::newRow("miHomePage1") << "Home &Page" << 0 << true << false << false << "";
        QTest::newRow("miAbout1") << "&About..." << 0 << true << false << false << "";
    }

    void menuItem() {
        QFETCH(QString, caption);
        QFETCH(int, tag);
        QFETCH(bool, enabled);
        QFETCH(bool, checkable);
        QFETCH(bool, checked);
        QFETCH(QString, shortcut);
        WindowFixture window;
        // The row's name is the key for the lookup, so no separate name column is needed.
        const QString name = QString::fromLatin1(QTest::currentDataTag());
        // Top-level entries such as miFile1 are QMenu objects whose caption and state sit on their
        // menuAction(), while the entries inside them are plain actions. The menu is therefore
        // tried first and the action is the fallback.
        const auto* menu = window.form.findChild<QMenu*>(name);
        const QAction* item = menu ? menu->menuAction() : window.form.findChild<QAction*>(name);
        QVERIFY(item);
        QCOMPARE(item->text(), caption);
        // An action with no data converts to 0, so a tag of 0 is also met by an item that carries
        // none.
        QCOMPARE(item->data().toInt(), tag);
        QCOMPARE(item->isEnabled(), enabled);
        QCOMPARE(item->isCheckable(), checkable);
        QCOMPARE(item->isChecked(), checked);
        // PortableText spells keys the same way on every platform and in every language, so
        // "Ctrl+O" can be compared literally. Only the first shortcut is looked at here;
        // standardKeys checks the others.
        QCOMPARE(item->shortcut().toString(QKeySequence::PortableText), shortcut);
    }

    // Each command has every key the platform binds to its standard action;
    // Save As keeps Ctrl+S first.
    void standardKeys_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("standardKey");
        QTest::addColumn<QString>("first");
        // The standard key travels through the table as an int and is cast back to the enum in the
        // test.
        QTest::newRow("open") << "miOpen1" << int{QKeySequence::Open} << "Ctrl+O";
        QTest::newRow("save as") << "miSaveAs1" << int{QKeySequence::SaveAs} << "Ctrl+S";
        QTest::newRow("quit") << "miExit1" << int{QKeySequence::Quit} << "Ctrl+Q";
        QTest::newRow("find") << "miFind1" << int{QKeySequence::Find} << "Ctrl+F";
    }

    void standardKeys() {
        QFETCH(QString, name);
        QFETCH(int, standardKey);
        QFETCH(QString, first);
        WindowFixture window;
        const QAction* item = window.form.findChild<QAction*>(name);
        QVERIFY(item);
        const QList<QKeySequence> keys = item->shortcuts();
        // Guards the call to first() below, which must not be made on an empty list.
        QVERIFY(!keys.isEmpty());
        // The first shortcut is the one the menu shows, so it is fixed here while the platform's
        // other bindings may follow in any order.
        QCOMPARE(keys.first().toString(QKeySequence::PortableText), first);
        // The bindings come from the running platform. Where it binds nothing to a command, the
        // loop has nothing to check and the first key above is the whole test.
        for (const QKeySequence& key :
             QKeySequence::keyBindings(static_cast<QKeySequence::StandardKey>(standardKey)))
            QVERIFY2(keys.contains(key), qPrintable(key.toString()));
    }

    // The keys work from the window itself: Ctrl+O opens, Ctrl+S saves the
    // selected rows, Ctrl+Q closes.
    void shortcutsRunTheirCommands() {
        TempDir dir;
        WindowFixture window;
        // Shortcuts are delivered only to the active window, so the test waits for activation
        // before it sends any key.
        QApplication::setActiveWindow(&window.form);
        QVERIFY(QTest::qWaitForWindowActive(&window.form));
        // The answer has to be queued before the key is pressed, because the command asks for a
        // file while keyClick is still running. The 2 picks the Data file reader.
        window.dialogs.openAnswers.push_back(FakeDialogs::OpenAnswer{
            QString::fromStdString(archiveFile(dir.path(), "X.DAT", smallDataFile()).string()), 2});
        QTest::keyClick(&window.form, Qt::Key_O, Qt::ControlModifier);
        QCOMPARE(window.dialogs.openCalls.size(), std::size_t{1});
        QVERIFY(window.form.archive().isOpen());

        // Save As works on selected rows, so the root's list is shown and its single row clicked
        // before Ctrl+S is sent. The name proposed to the user is then that of the row, "f".
        window.selectNode();
        window.clickRow(0);
        QTest::keyClick(&window.form, Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(window.dialogs.proposedNames, QStringList{"f"});

        QTest::keyClick(&window.form, Qt::Key_Q, Qt::ControlModifier);
        QVERIFY(!window.form.isVisible());
        QVERIFY(!window.form.archive().isOpen());
    }

    void separators() {
        WindowFixture window;
        for (const char* name : {"miN1", "miN2", "miN3"}) {
            const QAction* item = window.form.findChild<QAction*>(QLatin1String(name));
            // Testing item first keeps a missing action from being dereferenced, and passing the
            // name makes the failure say which one it was.
            QVERIFY2(item && item->isSeparator(), name);
        }
    }

    void filterIndexDecidesReader_data() {
        QTest::addColumn<bool>("bundleBytes");
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<int>("filterIndex");
        QTest::addColumn<Lines>("tree");
        // Each entry reads as name, size, "@" and offset. top.bin follows a.bin directly: 66090 +
        // 3 = 66093.
        const Lines bundleTree = {"BUNDLE.000/", "  data/", "    a.bin 3@66090",
                                  "  top.bin 2@66093"};
        QTest::newRow("1 reads a Bundle") << true << "BUNDLE.000" << 1 << bundleTree;
        // These rows give the bytes of one format the file name usual for the other, which shows
        // that the chosen filter and not the name picks the reader.
        QTest::newRow("1 reads a Bundle whatever its name")
            << true << "X.DAT" << 1
            << Lines{"X.DAT/", "  data/", "    a.bin 3@66090", "  top.bin 2@66093"};
        QTest::newRow("2 reads a Data file") << false << "X.DAT" << 2 << Lines{"X.DAT/", "  f 4@8"};
        QTest::newRow("2 reads a Data file whatever its name")
            << false << "BUNDLE.000" << 2 << Lines{"BUNDLE.000/", "  f 4@8"};
        // The third filter, any file, yields an empty tree and no error message, even though the
        // bytes are a valid Bundle.
        QTest::newRow("3 reads nothing") << true << "BUNDLE.000" << 3 << Lines{};
    }

    void filterIndexDecidesReader() {
        QFETCH(bool, bundleBytes);
        QFETCH(QString, fileName);
        QFETCH(int, filterIndex);
        QFETCH(Lines, tree);
        TempDir dir;
        const std::string bytes = bundleBytes ? smallBundle() : smallDataFile();
        WindowFixture window;
        window.open(archiveFile(dir.path(), fileName.toStdString(), bytes), filterIndex);

        QCOMPARE(window.dialogs.errors, QStringList());
        QCOMPARE(treeListing(window.form.archive().tree()), tree);
        QCOMPARE(window.form.archive().isOpen(), !tree.empty());
        // The model has a single top row, the archive itself, or none when nothing was read.
        QCOMPARE(window.form.treeModel()->rowCount(), tree.empty() ? 0 : 1);
        if (tree.empty())
            return;
        // The root is expanded by one level and selected.
        QTreeView* view = window.form.treeView();
        const QModelIndex root = window.form.treeModel()->rootIndex();
        QVERIFY(view->isExpanded(root));
        // In the Bundle rows this is the folder data, so the check tells expanding one level from
        // expanding everything. In the Data rows it is the file f, which has nothing to expand.
        const QModelIndex firstChild = window.form.treeModel()->index(0, 0, root);
        QVERIFY(!view->isExpanded(firstChild));
        QCOMPARE(view->selectionModel()->selectedIndexes(), QModelIndexList{root});
        QCOMPARE(window.form.statusText(0), QStringLiteral("Name: ") + fileName);
    }

    // The settings recorded with each call show what the dialog was offered, not what was
    // answered. The first call is offered the starting index 1, the second the 2 chosen in the
    // first. The index 0 answered the second time still leaves the Data file's tree in the window.
    void openDialogRemembersFilterIndex() {
        TempDir dir;
        WindowFixture window;
        const auto file = archiveFile(dir.path(), "X.DAT", dataFileWithFiles({{"f", "four"}}));
        window.open(file, 2);
        window.open(file, 0);
        QCOMPARE(window.dialogs.openCalls.size(), std::size_t{2});
        QCOMPARE(window.dialogs.openCalls[0].filterIndex, 1);
        QCOMPARE(window.dialogs.openCalls[1].filterIndex, 2);
        QCOMPARE(treeListing(window.form.archive().tree()), (Lines{"X.DAT/", "  f 4@8"}));
    }

    // Beyond the platform's own screen changes: an archive opened from the
    // logo screen is shown at once; a cancelled or failed open leaves the
    // logo screen up.
    void openFromLogoScreenShowsTheArchive_data() {
        QTest::addColumn<bool>("cancel");
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<int>("filterIndex");
        QTest::addColumn<bool>("logoScreen");
        QTest::newRow("Data file") << false << "X.DAT" << 2 << false;
        // The third filter reads nothing but is not a failure either, so the logo screen goes away
        // although no archive is open.
        QTest::newRow("nothing read") << false << "X.DAT" << 3 << false;
        QTest::newRow("cancelled") << true << "" << 0 << true;
        QTest::newRow("failed") << false << "missing.000" << 1 << true;
    }

    void openFromLogoScreenShowsTheArchive() {
        QFETCH(bool, cancel);
        QFETCH(QString, fileName);
        QFETCH(int, filterIndex);
        QFETCH(bool, logoScreen);
        TempDir dir;
        // Only X.DAT is written, so the row naming missing.000 fails to open.
        archiveFile(dir.path(), "X.DAT", smallDataFile());
        WindowFixture window;
        // Puts the window on the logo screen before the open, and the check after it makes sure
        // the test really starts there.
        window.form.miAbout1Click();
        QVERIFY(window.form.logoScreenShown());
        if (cancel) {
            // An empty optional is the fake dialog's way of saying the user cancelled.
            window.dialogs.openAnswers.push_back(std::nullopt);
            window.form.miOpen1Click();
        } else {
            window.open(dir / fileName.toStdString(), filterIndex);
        }
        QCOMPARE(window.form.logoScreenShown(), logoScreen);
    }

    void cancelledOpenChangesNothing() {
        TempDir dir;
        WindowFixture window;
        window.open(archiveFile(dir.path(), "X.DAT", dataFileWithFiles({{"f", "four"}})), 2);
        window.dialogs.openAnswers.push_back(std::nullopt);
        window.form.miOpen1Click();
        QVERIFY(window.form.archive().isOpen());
        // Still 2 from the first open: cancelling must neither reset nor replace the remembered
        // filter.
        QCOMPARE(window.form.openDialogSettings().filterIndex, 2);
    }

    void statusBar_data() {
        // The node column is a path of names below the root, so an empty list means the root
        // itself.
        QTest::addColumn<QStringList>("node");
        QTest::addColumn<QStringList>("panels");
        // Folders count direct children only. data reports 5 although six records lie below it,
        // because deep belongs to sub. The third panel stays blank for folders.
        QTest::newRow("root") << QStringList{} << QStringList{"Name: X.DAT", "Element(s): 3", ""};
        QTest::newRow("folder") << QStringList{"data"}
                                << QStringList{"Name: data", "Element(s): 5", ""};
        QTest::newRow("empty folder")
            << QStringList{"data", "empty"} << QStringList{"Name: empty", "Element(s): 0", ""};
        // Sizes are decimal and offsets are eight upper-case hex digits: 1024 is shown as
        // 00000400.
        QTest::newRow("file") << QStringList{"a.bin"}
                              << QStringList{"Name: a.bin", "Size: 7", "Offset: 00000400"};
        // A zero size and offset must still be printed, as a blank would look like a folder.
        QTest::newRow("file of size and offset 0")
            << QStringList{"zero"} << QStringList{"Name: zero", "Size: 0", "Offset: 00000000"};
        // The largest unsigned 32-bit value; formatted as a signed number it would come out as -1.
        QTest::newRow("largest file")
            << QStringList{"data", "two"}
            << QStringList{"Name: two", "Size: 4294967295", "Offset: FFFFFFFF"};
    }

    void statusBar() {
        QFETCH(QStringList, node);
        QFETCH(QStringList, panels);
        TempDir dir;
        WindowFixture window;
        window.open(archiveFile(dir.path(), "X.DAT", nestedDataFile()), 2);
        window.selectNode(node);
        // The extra parentheses are needed because the preprocessor does not treat braces as
        // grouping and would split the list at its commas into several macro arguments.
        QCOMPARE((QStringList{window.form.statusText(0), window.form.statusText(1),
                              window.form.statusText(2)}),
                 panels);
    }

    // A name too long for its panel loses its middle, not its end, and the
    // tooltip tells it whole; one that fits is shown as it is, with no
    // tooltip. The panels keep their width whatever the font, so how much of
    // a name fits is the font's to say: what holds for any font is checked.
    void statusBarNamesLoseTheirMiddle_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("short") << "a.bin";
        // Whether this one fits depends on the font, so it may take either branch of the test.
        QTest::newRow("a Data file's name") << "RECORDS.DAT";
        QTest::newRow("longer than any panel")
            << "a_name_longer_than_any_status_bar_panel_can_hold.bin";
    }

    void statusBarNamesLoseTheirMiddle() {
        QFETCH(QString, name);
        // Qt's off-screen platform on Windows has no fonts.
        if (QFontDatabase::families().isEmpty())
            QSKIP("no fonts here to measure the names with");
        TempDir dir;
        WindowFixture window;
        window.open(archiveFile(dir.path(), "BUNDLE.000",
                                bundleWithFiles({{"\\" + name.toStdString(), "x"}})),
                    1);
        window.selectNode({name});
        // Takes the first ElidedLabel found in the status bar; the text compared below confirms
        // that it is the name panel.
        auto* panel = window.form.findChild<QStatusBar*>()->findChild<ElidedLabel*>();
        QVERIFY(panel);
        const QString whole = "Name: " + name;
        // text() keeps the whole name even when a shortened one is drawn, which shownText()
        // returns.
        QCOMPARE(panel->text(), whole);
        const QString shown = panel->shownText();
        QVERIFY2(panel->fontMetrics().horizontalAdvance(shown) <= panel->contentsRect().width(),
                 qPrintable(shown));
        // The event is sent straight to the panel, so the test need not move the mouse or wait for
        // the hover delay. Hiding comes before sending, otherwise it would take away the very
        // tooltip under test.
        QHelpEvent help(QEvent::ToolTip, panel->rect().center(),
                        panel->mapToGlobal(panel->rect().center()));
        QToolTip::hideText();
        QApplication::sendEvent(panel, &help);
        // The same measurement that decides for the user decides here which behaviour to expect: a
        // text that fits must be unchanged and without a tooltip, and the checks further down
        // apply only to one that does not fit.
        if (panel->fontMetrics().horizontalAdvance(whole) <= panel->contentsRect().width()) {
            QCOMPARE(shown, whole);
            QVERIFY(!QToolTip::isVisible());
            return;
        }
        // U+2026 is the ellipsis character. With it in the text, the label and the first letter
        // must survive at the front and the last three characters, such as "bin", at the end, so
        // the cut can only lie in the middle.
        QVERIFY2(shown.contains(QChar(0x2026)), qPrintable(shown));
        QVERIFY2(shown.startsWith("Name: " + name.left(1)), qPrintable(shown));
        QVERIFY2(shown.endsWith(name.right(3)), qPrintable(shown));
        QVERIFY(QToolTip::isVisible());
        QCOMPARE(QToolTip::text(), toolTipText(whole));
        QToolTip::hideText();
    }

    void listShowsChildrenInTreeOrder() {
        TempDir dir;
        WindowFixture window;
        window.open(archiveFile(dir.path(), "X.DAT", nestedDataFile()), 2);
        window.selectNode({"data"});
        // A row reads as name, decimal size and hex offset: one has offset 16, shown as 00000010,
        // and three has 48, shown as 00000030. Folders leave size and offset empty, which is why
        // sub and empty end in two spaces.
        const QStringList rows = {"one 1 00000010", "sub  ", "two 4294967295 FFFFFFFF", "empty  ",
                                  "three 3 00000030"};
        QCOMPARE(window.listRows(), rows);
        const EntryListModel& list = *window.form.listModel();
        const EntryTree& tree = window.form.archive().tree();
        // Child 2 of the root is data, after a.bin and zero.
        const NodeId data = tree.child(tree.root(), 2);
        // Row and child index must agree, because a selected row is only useful if it leads back
        // to the right entry. Comparing location and kind as well catches rows whose texts are
        // right but which point elsewhere.
        for (int row = 0; row < list.rowCount(); ++row) {
            const NodeId child = tree.child(data, static_cast<std::uint32_t>(row));
            QCOMPARE(list.location(row), tree.location(child));
            QCOMPARE(list.kind(row), tree.kind(child));
        }

        // A file node changes only the status bar; the root refills the list.
        window.selectNode({"data", "sub", "deep"});
        QCOMPARE(window.listRows(), rows);
        window.selectNode();
        QCOMPARE(window.listRows(), (QStringList{"a.bin 7 00000400", "zero 0 00000000", "data  "}));
    }

    void namesShowAsWindows1252() {
        TempDir dir;
        WindowFixture window;
        // The bytes E9 and 80 stand for é and the euro sign in Windows-1252. 81 and 9D have no
        // character there and come out as the control characters of the same number, so no byte of
        // a name is lost. The tree and the list are both checked, since each model supplies its
        // own text.
        window.open(archiveFile(dir.path(), "X.DAT",
                                dataImage({{"caf\xE9", 1, 1}, {"\x80\x81\x9D", 2, 2}})),
                    2);
        window.selectNode();
        QCOMPARE(
            window.listColumn(EntryListModel::NameColumn),
            (QStringList{QStringLiteral(u"caf\u00E9"), QStringLiteral(u"\u20AC\u0081\u009D")}));
        QCOMPARE(window.form.treeModel()->index(0, 0, window.form.treeModel()->rootIndex()).data(),
                 QVariant(QStringLiteral(u"caf\u00E9")));
    }

    // An open that fails leaves the archive that was open as it was: its
    // tree, the folder and the rows selected in it, and the title.
    // The library joins names below a folder with "/" on every system; the
    // window shows a path on the disk with the system's separators ("|" in
    // the rows), and an entry's path in the archive as it is.
    void errorsShowPathsOnTheDiskWithTheSystemsSeparators_data() {
        QTest::addColumn<std::shared_ptr<std::exception>>("error");
        QTest::addColumn<QString>("shown");
        // The conversion to the base pointer is spelled out because QTest takes the type of a cell
        // from the value streamed in, and it has to equal the column's type. A pointer to
        // ArchiveError would not match.
        QTest::newRow("file not opened")
            << std::shared_ptr<std::exception>(std::make_shared<ArchiveError>(
                   ArchiveError::cannotOpen("C:/game/data/x.bin", ExtractionErrc::NotARegularFile)))
            << "Cannot open file C:|game|data|x.bin.\nNot a regular file.";
        QTest::newRow("file not created")
            << std::shared_ptr<std::exception>(
                   std::make_shared<ArchiveError>(ArchiveError::cannotCreate("/out/a/b.bin")))
            << "Cannot create file |out|a|b.bin.";
        QTest::newRow("not an archive")
            << std::shared_ptr<std::exception>(std::make_shared<ArchiveError>(
                   ArchiveError::notAnArchive("C:/mod/x.000", "Bundle archive", "a/b is short")))
            << "C:|mod|x.000 is not a Bundle archive: a/b is short.";
        // Given two arguments, the error holds a path on the disk and the words that follow it, so
        // the path gets the system's separators. The next row uses the form with one text, whose
        // slash belongs to the archive and stays.
        QTest::newRow("mod folder's file")
            << std::shared_ptr<std::exception>(std::make_shared<ReplacementError>(
                   "C:/mod/data", ": is a folder where the archive has a file"))
            << "C:|mod|data: is a folder where the archive has a file.";
        QTest::newRow("entry path")
            << std::shared_ptr<std::exception>(
                   std::make_shared<ReplacementError>("data/x.bin is named twice"))
            << "data/x.bin is named twice.";
        // The line feed in the name is shown as the four characters \x0A, which keeps the message
        // on one line. The b after it is part of the name, not of the escape.
        QTest::newRow("control character in a path")
            << std::shared_ptr<std::exception>(
                   std::make_shared<ArchiveError>(ArchiveError::cannotOpen("/a\nb/c")))
            << "Cannot open file |a\\x0Ab|c.";
    }

    void errorsShowPathsOnTheDiskWithTheSystemsSeparators() {
        QFETCH(std::shared_ptr<std::exception>, error);
        QFETCH(QString, shown);
        // The bar is swapped for the running system's separator, so one table serves them all. The
        // entry path row has no bar and is compared with its slash untouched.
        QCOMPARE(errorText(*error), shown.replace(QLatin1Char('|'), QDir::separator()));
    }

    void failedOpenKeepsTheArchive_data() {
        // %1 in the error column is filled in by the test, as the temporary folder is known only
        // at run time.
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<int>("filterIndex");
        QTest::addColumn<QString>("error");
        QTest::newRow("missing file")
            << "missing.000" << 1 << "Cannot open file %1.\nNo such file or directory.";
        QTest::newRow("not a Bundle")
            << "Y.DAT" << 1
            << "%1 is not a Bundle archive: its header would end past the end of the file.";
    }

    void failedOpenKeepsTheArchive() {
        QFETCH(QString, fileName);
        QFETCH(int, filterIndex);
        QFETCH(QString, error);
        TempDir dir;
        // An empty Data file: it exists and can be read, but is too short to hold the header of a
        // Bundle. It serves the second row.
        archiveFile(dir.path(), "Y.DAT", dataImage({}));
        WindowFixture window;
        window.open(archiveFile(dir.path(), "X.DAT", nestedDataFile()), 2);
        window.selectNode({"data"});
        // Two rows that are not neighbours, so a selection restored as a range or as a single row
        // would be noticed.
        window.ctrlClickRows({0, 2});
        // The address is kept to show later that the very same file object is still in use, not a
        // second one opened on the same path.
        const ArchiveFile* open = window.form.archive().file();
        const QString title = window.form.windowTitle();

        const std::filesystem::path failing = dir / fileName.toStdString();
        window.open(failing, filterIndex);
        QCOMPARE(window.dialogs.errors, QStringList{error.arg(shownPath(failing))});
        // A failure must also end the busy state and turn repainting back on; a window left with
        // updates disabled would look frozen.
        QCOMPARE(window.form.busyDepth(), 0);
        QVERIFY(window.form.treeView()->updatesEnabled());
        QVERIFY(window.form.panelRight()->updatesEnabled());
        QCOMPARE(window.form.archive().file(), open);
        QCOMPARE(window.form.archivePath(), qPath(dir / "X.DAT"));
        QCOMPARE(window.form.archiveKind(), ArchiveKind::Data);
        QCOMPARE(window.form.windowTitle(), title);
        QCOMPARE(window.form.treeModel()->rowCount(), 1);
        // The tree selection, list rows and selected rows are checked one by one, since reloading
        // the list would give the same rows but drop the selection.
        QCOMPARE(window.form.treeView()->selectionModel()->selectedIndexes(),
                 QModelIndexList{window.nodeIndex({"data"})});
        QCOMPARE(window.listRows(),
                 (QStringList{"one 1 00000010", "sub  ", "two 4294967295 FFFFFFFF", "empty  ",
                              "three 3 00000030"}));
        QCOMPARE(window.selectedRows(), (QList<int>{0, 2}));
        QVERIFY(window.form.findChild<QAction*>(QStringLiteral("miSaveAs1"))->isEnabled());
    }

    void loadEmptiesListAndDisablesSaveAs() {
        TempDir dir;
        WindowFixture window;
        const auto file = archiveFile(dir.path(), "X.DAT", nestedDataFile());
        window.open(file, 2);
        window.selectNode({"data"});
        window.clickRow(0);
        QAction* saveAs = window.form.findChild<QAction*>(QStringLiteral("miSaveAs1"));
        QVERIFY(saveAs->isEnabled());
        // Opening the same file again is still a full load: the root is selected anew, so its
        // three entries replace those of data, no row is selected and Save As is off until one is.
        window.open(file, 2);
        QCOMPARE(window.listRows(), (QStringList{"a.bin 7 00000400", "zero 0 00000000", "data  "}));
        QCOMPARE(window.selectedRows(), QList<int>{});
        QVERIFY(!saveAs->isEnabled());
        QCOMPARE(window.form.busyDepth(), 0);
    }

    void incompleteDirectoryWarns() {
        TempDir dir;
        WindowFixture window;
        const auto file =
            archiveFile(dir.path(), "BUNDLE.000",
                        bundleImage({{"\\a.bin", 1, 1}, {"\\b.bin", 2, 2}}, 0, std::uint16_t{5}));
        window.open(file, 1);
        // A short directory is a warning and not an error: the open succeeds and the list below
        // still shows both records.
        QCOMPARE(window.dialogs.errors, QStringList());
        QCOMPARE(window.dialogs.warnings,
                 QStringList{QStringLiteral("The directory of %1 ends early: only 2 of 5 records "
                                            "could be read.")
                                 .arg(QString::fromStdString(file.string()))});
        // What was read stays usable.
        window.selectNode();
        // b.bin starts right after the single byte of a.bin: 0x19 + 1 = 0x1A.
        QCOMPARE(window.listRows(), (QStringList{"a.bin 1 00000019", "b.bin 2 0000001A"}));
    }

    void modelsPassModelTester() {
        TempDir dir;
        WindowFixture window;
        // The testers are attached before the first open, so they watch the models from empty
        // through every later change. In QtTest mode they report a broken model rule as a failure
        // of this test, which is why it has no checks of its own.
        QAbstractItemModelTester treeTester(window.form.treeModel(),
                                            QAbstractItemModelTester::FailureReportingMode::QtTest);
        QAbstractItemModelTester listTester(window.form.listModel(),
                                            QAbstractItemModelTester::FailureReportingMode::QtTest);
        window.open(archiveFile(dir.path(), "X.DAT", nestedDataFile()), 2);
        window.selectNode({"data"});
        // Sorting, refilling the list and a failing open follow one another so that the testers
        // see each kind of change on models that already hold data.
        window.form.miSortByClick(2);
        window.selectNode({"data", "sub"});
        window.open(dir / "missing", 2);
    }

    // The empty list at start shows every column header whole, with no
    // horizontal scroll bar.
    void columnsFitAtStart() {
        // Qt's off-screen platform on Windows has no fonts.
        if (QFontDatabase::families().isEmpty())
            QSKIP("no fonts here to measure the columns' text with");
        WindowFixture window;
        // Sizes are final only once the window is on the screen, so nothing is measured before
        // that.
        QVERIFY(QTest::qWaitForWindowExposed(&window.form));
        const QTableView* list = window.form.reportView();
        const QHeaderView* header = list->horizontalHeader();
        for (int column = 0; column < header->count(); ++column)
            QVERIFY2(header->sectionSize(column) >= header->sectionSizeHint(column),
                     qPrintable(QString::number(column)));
        // The columns together must fit the visible width. A scroll bar maximum of 0 says the same
        // from the other side: there is nothing to scroll to.
        QVERIFY(header->length() <= list->viewport()->width());
        QCOMPARE(list->horizontalScrollBar()->maximum(), 0);
    }

    void homePageOpensInTheBrowser() {
        WindowFixture window;
        UrlCatcher browser;
        // While the handler is set, Qt passes http addresses to the catcher and starts no browser.
        QDesktopServices::setUrlHandler(QStringLiteral("http"), &browser, "open");
        window.form.miHomePage1Click();
        // Removed before the checks, because a failing QCOMPARE returns at once and would leave Qt
        // holding a pointer to the destroyed catcher. homePageWithoutBrowserShowsTheAddress also
        // relies on no handler being set.
        QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
        QCOMPARE(browser.opened, QList<QUrl>{QUrl(QStringLiteral("http://tarnvik.example.org/"))});
        QCOMPARE(window.dialogs.errors, QStringList());
    }

    // The offscreen platform has no browser, as a desktop without one.
    void homePageWithoutBrowserShowsTheAddress() {
        WindowFixture window;
        // Qt warns when it cannot open an address. The call swallows that message and also
        // requires it, as a test fails if an expected message never comes.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral(".*openUrl.*")));
        window.form.miHomePage1Click();
        QCOMPARE(window.dialogs.errors,
                 QStringList{"No web browser could be started to show the home page.\nIts "
                             "address is http://tarnvik.example.org/"});
    }

    void logoPosition_data() {
        QTest::addColumn<QSize>("client");
        QTest::addColumn<QPoint>("topLeft");
        // Across, the logo is centred: (392 - 200) / 2 = 96. Down, it sits 12 above the centre:
        // (254 - 86) / 2 = 84, less 12 gives 72.
        QTest::newRow("start size") << QSize(392, 254) << QPoint(96, 72);
        // A window narrower than the logo gives a negative left edge, (150 - 200) / 2 = -25, so
        // both sides are cut off equally instead of the logo sticking to the left.
        QTest::newRow("narrower than the logo") << QSize(150, 254) << QPoint(-25, 72);
        // (199 - 200) / 2 is -0.5 and has to become 0, not -1, which C++ integer division does and
        // rounding down would not.
        QTest::newRow("odd sizes round toward zero") << QSize(199, 85) << QPoint(0, -12);
    }

    void logoPosition() {
        QFETCH(QSize, client);
        QFETCH(QPoint, topLeft);
        QCOMPARE(logoTopLeft(client, QSize(200, 86)), topLeft);
    }

    void logoIsPaintedCentred() {
        WindowFixture window;
        window.form.miAbout1Click();
        // Both images are brought to the same format without transparency, so that their pixel
        // values can be compared directly.
        const QImage logo =
            QImage(QStringLiteral(":/logo.png")).convertToFormat(QImage::Format_RGB32);
        QCOMPARE(logo.size(), QSize(200, 86));
        const QImage shot =
            window.form.clientArea()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        // Two opposite corners fix position and size: the logo covers 96 to 295 across and 72 to
        // 157 down. The pixels just left of and just above the first corner must be background, so
        // a shift by a single pixel fails. The numbers hold for the starting size of 392x254.
        QCOMPARE(shot.pixel(96, 72), logo.pixel(0, 0));
        QCOMPARE(shot.pixel(96 + 199, 72 + 85), logo.pixel(199, 85));
        QCOMPARE(shot.pixel(95, 72), QColor(0, 128, 128).rgb());
        QCOMPARE(shot.pixel(96, 71), QColor(0, 128, 128).rgb());
    }

    void logoScreenComesAndGoes() {
        // Built without WindowFixture, because the state of a freshly shown window is what is
        // tested. The dialogs are declared first, as the form refers to them and must be destroyed
        // before them.
        FakeDialogs dialogs;
        TFormMain form(dialogs);
        form.show();
        QVERIFY(form.logoScreenShown());
        QTest::mouseClick(form.clientArea(), Qt::LeftButton, {}, QPoint(5, 5));
        QVERIFY(!form.logoScreenShown());
        QVERIFY(form.findChild<QStatusBar*>(QStringLiteral("StatusBar"))->isVisible());

        form.findChild<QAction*>(QStringLiteral("miAbout1"))->trigger();
        QVERIFY(form.logoScreenShown());
        // A modifier pressed alone must not dismiss the screen, while an ordinary key does.
        QTest::keyClick(form.clientArea(), Qt::Key_Shift);
        QVERIFY(form.logoScreenShown());
        QTest::keyClick(form.clientArea(), Qt::Key_A);
        QVERIFY(!form.logoScreenShown());
    }

    void exitReleasesTheArchive() {
        TempDir dir;
        WindowFixture window;
        window.open(archiveFile(dir.path(), "X.DAT", nestedDataFile()), 2);
        window.selectNode({"data"});
        // Triggers the menu action itself, so the connection from the menu to the command is
        // covered as well.
        window.form.findChild<QAction*>(QStringLiteral("miExit1"))->trigger();
        QVERIFY(!window.form.isVisible());
        QVERIFY(!window.form.archive().isOpen());
        // The list has to be emptied along with the archive, since its rows describe entries of an
        // archive that is no longer open.
        QCOMPARE(window.form.listModel()->rowCount(), 0);
    }
};

// The classes with Q_OBJECT are defined in a source file and not in a header, so the output of moc
// has to be included after them; without it the program would not link.
TARNVIK_WINDOW_TEST_MAIN(MainWindowTest)

#include "MainWindowTest.moc"
