/*
 * Drives the main window and its real dialogs through replacing an archive's entries with the
 * files of a folder, then checks the message shown, the window's state and the bytes on disk. Each
 * test but the last opens a small archive, queues in a DialogScript one step for each dialog
 * expected, in order, and only then starts the command, which has run its dialogs by the time the
 * call returns. The steps write what they read into locals of the test, so those must outlive the
 * script's run. script.faults() is compared first afterwards, because the other results mean
 * little if the dialogs did not come as scripted. The last test leaves the command out and runs
 * the background work with its progress dialog directly.
 */
#include "BackgroundWork.h"
#include "DialogScript.h"
#include "DialogSteps.h"
#include "EntryListModel.h"
#include "EntryTreeModel.h"
#include "QtDialogProvider.h"
#include "QtPath.h"
#include "UnitMain.h"
#include "WindowTestMain.h"
#include "fixture/ArchiveImages.h"
#include "fixture/TempDir.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QFileDialog>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <fstream>
#include <map>
#include <thread>

using namespace tarnvik;
using namespace tarnvik::fixture;
using namespace tarnvik::ui;
using namespace tarnvik::ui::test;
namespace fs = std::filesystem;
using Files = std::map<std::string, std::string>;

namespace {

// Two files of one path, which extraction writes as dup.bin and dup~2.bin.
const std::vector<StoredFile> Stored{
    {"\\data\\a.txt", "hello"}, {"\\dup.bin", "one"}, {"\\dup.bin", "two"}, {"\\keep.txt", "keep"}};

// The archive extracted, two files edited and one added.
void writeEditedFolder(const fs::path& folder) {
    // Makes the folder itself as well as data below it, so the caller need not create it first.
    fs::create_directories(folder / "data");
    writeFile(folder / "data/a.txt", "hello, edited");
    writeFile(folder / "dup.bin", "one");
    // The second entry of the path dup.bin is edited under the name extraction gives it; dup.bin
    // beside it keeps the first entry's bytes, so just one of the pair differs.
    writeFile(folder / "dup~2.bin", "two, edited");
    writeFile(folder / "keep.txt", "keep");
    writeFile(folder / "extra.txt", "no entry");
}

// Each file of the archive the window shows, by its path, with its bytes.
Files filesShown(const Archive& archive) {
    Files files;
    const EntryTree& tree = archive.tree();
    for (NodeId id = 0; id < tree.size(); ++id) {
        // Nodes without a location, such as folders, have no bytes to read and are skipped; they
        // appear only as parts of the paths below.
        const TEntryLocation* location = tree.location(id);
        if (!location)
            continue;
        std::string path(tree.text(id));
        // Puts each parent's name in front until the root, whose own name is left out: a.txt
        // becomes data/a.txt, while a file directly under the root keeps its bare name.
        for (NodeId up = tree.parent(id); up != tree.root(); up = tree.parent(up))
            path = std::string(tree.text(up)) + "/" + path;
        // The buffer must have its full size before the read, since readEntry gets only a pointer
        // and a length.
        std::string bytes(location->Size, '\0');
        archive.readEntry(*location, 0, bytes.size(), bytes.data());
        // A map holds one value for each key, so the second file of a path goes under "#2": the
        // two dup.bin entries become dup.bin and dup.bin#2, in the order of their node ids. A
        // third of the same path would overwrite the second, so the fixtures must not have more
        // than two.
        files[files.contains(path) ? path + "#2" : path] = bytes;
    }
    return files;
}

// What filesShown returns once both edits are written. extra.txt is absent because a file without
// an entry is not added to the archive.
const Files Edited{{"data/a.txt", "hello, edited"},
                   {"dup.bin", "one"},
                   {"dup.bin#2", "two, edited"},
                   {"keep.txt", "keep"}};

// What the confirm step read from the confirmation dialog. It is filled before any click, so it
// holds the state the dialog opened with.
struct Confirmation {
    QStringList replaced;
    QStringList same;
    QStringList withoutEntry;
    bool replaceEnabled = false;
};

// Returns the texts of the list view with this object name. If there is no such view the result is
// empty rather than a failure, so only a comparison with a list that has items proves that the
// view is there.
QStringList items(QWidget& dialog, const char* name) {
    QStringList texts;
    const auto* list = dialog.findChild<QListView*>(QLatin1String(name));
    for (int row = 0; list && row < list->model()->rowCount(); ++row)
        texts << list->model()->index(row, 0).data().toString();
    return texts;
}

// Reads the three lists, then clicks the choice of where to write and the
// button named.
DialogScript::Step confirm(Confirmation& seen, const char* choice, const char* button) {
    // The step runs later, when its dialog is open: seen is captured by reference and must live
    // until then, and the two names are kept as bare pointers, so pass string literals.
    return [&seen, choice, button](QWidget& dialog) {
        seen = {items(dialog, "replacedList"), items(dialog, "sameList"),
                items(dialog, "withoutEntryList"), false};
        // A failed QVERIFY leaves only this step, with nothing clicked in the dialog.
        auto* replace = dialog.findChild<QPushButton*>(QStringLiteral("replaceButton"));
        auto* where = dialog.findChild<QRadioButton*>(QLatin1String(choice));
        QVERIFY(replace && where);
        seen.replaceEnabled = replace->isEnabled();
        // On its round button: the button spans the dialog, its text does not.
        QTest::mouseClick(where, Qt::LeftButton, {}, QPoint(6, where->height() / 2));
        // Proves that the click hit the round button; otherwise the write would go to the other
        // target and the test would fail later with a less clear message.
        QVERIFY(where->isChecked());
        // Only "Escape" is treated apart; any other name clicks the Replace button. This comes
        // last because it ends the dialog, after which its widgets must not be read.
        if (QLatin1String(button) == QLatin1String("Escape"))
            QTest::keyClick(&dialog, Qt::Key_Escape);
        else
            QTest::mouseClick(replace, Qt::LeftButton);
    };
}

// The main window on the real dialogs, with the archive open and the File
// menu's item chosen by the keyboard, as the user would: the menu opened,
// then the item's letter.
struct Window {
    // The members are all built before this body runs. The archive has to be on disk before it is
    // opened, and the edited folder X lies beside it in the same temporary folder.
    Window() {
        form.show();
        form.FormClick();
        writeFile(dir / "BUNDLE.000", original);
        writeEditedFolder(dir / "X");
        form.openArchiveFile(qPath(dir / "BUNDLE.000"));
    }
    // Finds a node by the names on the way down from the root; an empty list gives the root
    // itself, and {"data", "a.txt"} the file inside data. A name that is not found gives an
    // invalid index.
    QModelIndex treeNode(const QStringList& names) const {
        const EntryTreeModel& tree = *form.treeModel();
        QModelIndex node = tree.rootIndex();
        for (const QString& name : names) {
            QModelIndex child;
            // The loop does not stop at a match, so of two rows with one name, as with dup.bin,
            // the last is taken.
            for (int row = 0; row < tree.rowCount(node); ++row)
                if (tree.index(row, 0, node).data().toString() == name)
                    child = tree.index(row, 0, node);
            node = child;
        }
        return node;
    }
    // Each row of the list as "name", and " (replaced)" when it is marked.
    QStringList rows() const {
        // The mark is read from the accessible description, the text a screen reader gets, so the
        // tests need not look at colours or icons.
        QStringList rows;
        const EntryListModel& list = *form.listModel();
        for (int row = 0; row < list.rowCount(); ++row)
            rows << list.index(row, 0).data().toString() +
                        (list.index(row, 0).data(Qt::AccessibleDescriptionRole).toString() ==
                                 QLatin1String("replaced")
                             ? QStringLiteral(" (replaced)")
                             : QString());
        return rows;
    }
    QStringList selectedRows() const {
        QStringList rows;
        for (const QModelIndex& row : form.listSelection()->selectedRows())
            rows << row.data().toString();
        return rows;
    }
    // Returns after the dialogs of the command have been answered, so the script must be complete
    // before this is called.
    void chooseReplaceFromFolder() {
        auto* file = form.menuBar()->findChild<QMenu*>(QStringLiteral("miFile1"));
        QVERIFY(file);
        // popup() returns at once, where exec() would block until the menu closed and the key
        // below would never be sent.
        file->popup(form.mapToGlobal(QPoint(0, 0)));
        QTest::keyClick(file, Qt::Key_F);
    }

    // The order of the members matters: form is built from dialogs, so dialogs must come before
    // it. Members are destroyed in reverse, so the form also goes before the provider it uses and
    // before the temporary folder that holds its archive.
    TempDir dir;
    std::string original = bundleWithFiles(Stored);
    QtDialogProvider dialogs;
    TFormMain form{dialogs};
};

// The sizes are those of the entry and of the file: "hello" has 5 bytes and "hello, edited" 13,
// "two" has 3 and "two, edited" 11. The dup.bin here is the second of the pair, shown by its path
// in the archive, not as dup~2.bin.
const QStringList ListedReplaced{"data/a.txt  (size 5 -> 13)", "dup.bin  (size 3 -> 11)"};
// This dup.bin is the first of the pair, whose file still says "one".
const QStringList ListedSame{"dup.bin", "keep.txt"};
const QStringList ListedWithoutEntry{"extra.txt"};

} // namespace

// Qt Test runs each private slot as a test, except that a slot ending in _data supplies the rows
// for its namesake. Since the Q_OBJECT class is in a .cpp file, the .moc include at the end has to
// stay.
class ReplaceFromFolderTest : public QObject {
    Q_OBJECT

private slots:
    // Afterwards the window says what was replaced, and shows the archive
    // written where the user was: the same folder, rows and open folders,
    // the entries replaced marked, as after Replace....
    void putsTheEditedFilesBackInPlace() {
        Window window;
        // Sets up a state that differs from a freshly opened window, with data expanded and
        // keep.txt selected, so that the checks after the write can tell a restored state from a
        // default one.
        window.form.treeView()->expand(window.treeNode({"data"}));
        window.form.treeView()->setCurrentIndex(window.treeNode({}));
        // The row is looked up by name in the root folder's list, which is why the root is made
        // current first.
        const auto keep = static_cast<int>(window.rows().indexOf("keep.txt"));
        window.form.listSelection()->select(window.form.listModel()->index(keep, 0),
                                            QItemSelectionModel::Select |
                                                QItemSelectionModel::Rows);
        QString title;
        Confirmation seen;
        QString report;
        DialogScript script;
        // Three dialogs are expected: the folder chooser, the confirmation and the closing report.
        script.then(chooseFile(qPath(window.dir / "X"), &title))
            .then(confirm(seen, "inPlace", "Replace"))
            .then(readBox(report));

        window.chooseReplaceFromFolder();

        QCOMPARE(script.faults(), QStringList());
        QCOMPARE(report, QStringLiteral("2 entries replaced in %1:\ndata/a.txt\ndup.bin\n\n"
                                        "The old archive is kept as %1.orig.")
                             .arg(shownPath(window.dir / "BUNDLE.000")));
        // The nodes are looked up again by name, not kept from before the write, because a
        // QModelIndex does not survive a reset of its model.
        QCOMPARE(window.form.treeView()->currentIndex(), window.treeNode({}));
        QVERIFY(window.form.treeView()->isExpanded(window.treeNode({"data"})));
        // Only the second dup.bin is marked, so the mark follows the entry and not the path, which
        // both share.
        QCOMPARE(window.rows(), (QStringList{"data", "dup.bin", "dup.bin (replaced)", "keep.txt"}));
        QCOMPARE(window.selectedRows(), QStringList{"keep.txt"});
        QCOMPARE(window.treeNode({"data", "a.txt"}).data(Qt::AccessibleDescriptionRole),
                 QVariant(QStringLiteral("replaced")));
        QCOMPARE(title, QStringLiteral("Replace from folder"));
        QCOMPARE(seen.replaced, ListedReplaced);
        QCOMPARE(seen.same, ListedSame);
        QCOMPARE(seen.withoutEntry, ListedWithoutEntry);
        QVERIFY(seen.replaceEnabled);
        // QTRY_COMPARE runs the event loop and tries again until the values match or its time is
        // up, so the archive may be shown a little after the report.
        QTRY_COMPARE(filesShown(window.form.archive()), Edited);
        // The kept file must equal, byte for byte, the archive as it was before the command.
        QVERIFY(readFile(window.dir / "BUNDLE.000.orig") == window.original);
        QCOMPARE(window.form.windowTitle(), QStringLiteral("Tarnvik 1.0 - BUNDLE.000"));
    }

    void writesIntoACopyChosenInTheSaveDialog() {
        Window window;
        Confirmation seen;
        DialogScript script;
        QString report;
        // The second chooseFile answers the save dialog, which comes only for a copy and only
        // after the confirmation.
        script.then(chooseFile(qPath(window.dir / "X")))
            .then(confirm(seen, "intoCopy", "Replace"))
            .then(chooseFile(qPath(window.dir / "patched.000")))
            .then(readBox(report));

        window.chooseReplaceFromFolder();

        QCOMPARE(script.faults(), QStringList());
        // No line about an old archive here: the one opened is not overwritten, so no .orig is
        // made, as the last two checks confirm.
        QCOMPARE(report, QStringLiteral("2 entries replaced in %1:\ndata/a.txt\ndup.bin")
                             .arg(shownPath(window.dir / "patched.000")));
        // The window moves on to the copy. Its title is waited for first, so that the files read
        // next are those of patched.000 and not of the archive opened before.
        QTRY_COMPARE(window.form.windowTitle(), QStringLiteral("Tarnvik 1.0 - patched.000"));
        QCOMPARE(filesShown(window.form.archive()), Edited);
        QVERIFY(readFile(window.dir / "BUNDLE.000") == window.original);
        QVERIFY(!fs::exists(window.dir / "BUNDLE.000.orig"));
    }

    // Each entry to replace has a box, all ticked at first; only the ticked
    // are written. A click on a box or Space on its row ticks it or not,
    // and Select All and Select None tick all or none.
    void onlyTheTickedEntriesAreReplaced_data() {
        // The boxes after each action, "x" ticked, and the files written.
        QTest::addColumn<QStringList>("actions");
        // One string for each state, one character for each row: row 0 is data/a.txt and row 1 the
        // second dup.bin. The first string is the state before any action, so there is one more
        // than there are actions.
        QTest::addColumn<QStringList>("ticks");
        // Keys as filesShown makes them, hence dup.bin#2 where the report says dup.bin.
        QTest::addColumn<QStringList>("written");
        QTest::addColumn<QString>("report");
        QTest::newRow("a click on the first box")
            << QStringList{"click 0"} << QStringList{"xx", "-x"} << QStringList{"dup.bin#2"}
            << "1 entry replaced in %1:\ndup.bin";
        // End only moves to the last row, so the boxes stay "xx"; Space then clears row 1 and
        // gives "x-".
        QTest::newRow("Space on the last row")
            << QStringList{"End", "Space"} << QStringList{"xx", "xx", "x-"}
            << QStringList{"data/a.txt"} << "1 entry replaced in %1:\ndata/a.txt";
        // After None both boxes are clear; Home changes none, and Space ticks row 0, so "--"
        // appears twice before "x-".
        QTest::newRow("None, then Space on the first row")
            << QStringList{"None", "Home", "Space"} << QStringList{"xx", "--", "--", "x-"}
            << QStringList{"data/a.txt"} << "1 entry replaced in %1:\ndata/a.txt";
        QTest::newRow("None, then All")
            << QStringList{"None", "All"} << QStringList{"xx", "--", "xx"}
            << QStringList{"data/a.txt", "dup.bin#2"}
            << "2 entries replaced in %1:\ndata/a.txt\ndup.bin";
    }

    void onlyTheTickedEntriesAreReplaced() {
        QFETCH(QStringList, actions);
        QFETCH(QStringList, ticks);
        QFETCH(QStringList, written);
        QFETCH(QString, report);
        Window window;
        QStringList ticked;
        // Stays true for rows of data without "None", so the check at the end says something only
        // about those with it.
        bool noneLeavesNothingToReplace = true;
        QString shown;
        DialogScript script;
        script.then(chooseFile(qPath(window.dir / "X")))
            .then([&](QWidget& dialog) {
                auto* list = dialog.findChild<QListView*>(QStringLiteral("replacedList"));
                auto* replace = dialog.findChild<QPushButton*>(QStringLiteral("replaceButton"));
                QVERIFY(list && replace);
                // Reads the state from the model, not from the pixels, so it shows what a click or
                // a key really changed.
                const auto boxes = [list] {
                    QString marks;
                    for (int row = 0; row < list->model()->rowCount(); ++row)
                        marks +=
                            list->model()->index(row, 0).data(Qt::CheckStateRole) == Qt::Checked
                                ? 'x'
                                : '-';
                    return marks;
                };
                ticked << boxes();
                for (const QString& action : actions) {
                    if (action.startsWith("click")) {
                        // The box is drawn by the style and is no widget of its own, so its place
                        // has to be asked of the style, for the row's rectangle and with the check
                        // indicator switched on in the features.
                        QStyleOptionViewItem option;
                        option.initFrom(list);
                        // The row is the last character of the action, so "click 0" means row 0;
                        // only rows 0 to 9 can be named this way.
                        option.rect =
                            list->visualRect(list->model()->index(action.back().digitValue(), 0));
                        option.features |= QStyleOptionViewItem::HasCheckIndicator;
                        const QRect box = list->style()->subElementRect(
                            QStyle::SE_ItemViewItemCheckIndicator, &option, list);
                        // visualRect gives coordinates of the viewport, so the click must go there
                        // and not to the list, whose frame would shift it.
                        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, box.center());
                    } else if (action == "All" || action == "None") {
                        auto* button = dialog.findChild<QPushButton*>(
                            action == "All" ? QStringLiteral("selectAll")
                                            : QStringLiteral("selectNone"));
                        QVERIFY(button);
                        QTest::mouseClick(button, Qt::LeftButton);
                        if (action == "None")
                            noneLeavesNothingToReplace = !replace->isEnabled();
                    } else {
                        // A click on Select None may have moved the focus to that button, so the
                        // list takes it back before the key. Any action other than Space or Home
                        // is sent as End.
                        list->setFocus();
                        QTest::keyClick(list, action == "Space"  ? Qt::Key_Space
                                              : action == "Home" ? Qt::Key_Home
                                                                 : Qt::Key_End);
                    }
                    ticked << boxes();
                }
                // The choice of where to write is left as the dialog opened, and the message
                // expected below, with its .orig line, shows that this means in place.
                QTest::mouseClick(replace, Qt::LeftButton);
            })
            .then(readBox(shown));

        window.chooseReplaceFromFolder();

        QCOMPARE(script.faults(), QStringList());
        QCOMPARE(ticked, ticks);
        QVERIFY(noneLeavesNothingToReplace);
        QCOMPARE(shown, report.arg(shownPath(window.dir / "BUNDLE.000")) +
                            QStringLiteral("\n\nThe old archive is kept as %1.orig.")
                                .arg(shownPath(window.dir / "BUNDLE.000")));
        // Starts from the bytes of the archive as first written and takes over only the ticked
        // files. For "dup.bin#2" alone, that entry becomes "two, edited" and data/a.txt stays
        // "hello", though its file differs.
        Files expected{{"data/a.txt", "hello"},
                       {"dup.bin", "one"},
                       {"dup.bin#2", "two"},
                       {"keep.txt", "keep"}};
        for (const QString& path : written)
            expected[path.toStdString()] = Edited.at(path.toStdString());
        QCOMPARE(filesShown(window.form.archive()), expected);
    }

    // The report names the first twenty entries replaced and counts the
    // rest, so that it fits on the screen however many there were.
    void theReportNamesTwentyAndCountsTheRest() {
        // Builds its own archive and form instead of a Window, which would open the fixed four
        // files. The provider is again declared before the form that uses it.
        TempDir dir;
        std::vector<StoredFile> stored;
        QStringList named;
        for (int i = 0; i < 23; ++i) {
            // The zero in front keeps the names in number order when sorted as text: f00 to f22,
            // of which f00 to f19 are to be named and 23 - 20 = 3 counted.
            const std::string name = "f" + std::string(i < 10 ? "0" : "") + std::to_string(i);
            stored.push_back({"\\" + name, "old"});
            if (i < 20)
                named << QString::fromStdString(name);
        }
        fs::create_directories(dir / "X");
        // substr(1) drops the leading backslash, so "\f00" is written as X/f00. "old" and "new"
        // have the same length, so the entries count as changed by their bytes and not by their
        // size.
        for (const StoredFile& file : stored)
            writeFile(dir / "X" / file.path.substr(1), "new");
        writeFile(dir / "BUNDLE.000", bundleWithFiles(stored));
        QtDialogProvider dialogs;
        TFormMain form{dialogs};
        form.show();
        form.openArchiveFile(qPath(dir / "BUNDLE.000"));
        Confirmation seen;
        QString report;
        DialogScript script;
        script.then(chooseFile(qPath(dir / "X")))
            .then(confirm(seen, "intoCopy", "Replace"))
            .then(chooseFile(qPath(dir / "new.000")))
            .then(readBox(report));

        // Triggers the action itself, without the menu and its key; the call still runs all four
        // dialogs before it returns.
        form.findChild<QAction*>(QStringLiteral("miReplaceFromFolder1"))->trigger();

        QCOMPARE(script.faults(), QStringList());
        // arg() with both values fills %1 and %2 in one pass, so a percent sign in the path cannot
        // be taken for a place to fill.
        QCOMPARE(report, QStringLiteral("23 entries replaced in %1:\n%2\n... and 3 more")
                             .arg(shownPath(dir / "new.000"), named.join('\n')));
    }

    void cancelledAtTheConfirmationWritesNothing() {
        Window window;
        Confirmation seen;
        DialogScript script;
        script.then(chooseFile(qPath(window.dir / "X"))).then(confirm(seen, "inPlace", "Escape"));

        window.chooseReplaceFromFolder();

        QCOMPARE(script.faults(), QStringList());
        // Shows that the confirmation was really reached and filled before Escape, so that the
        // unchanged archive is due to the cancelling.
        QCOMPARE(seen.replaced, ListedReplaced);
        QVERIFY(readFile(window.dir / "BUNDLE.000") == window.original);
        QVERIFY(!fs::exists(window.dir / "BUNDLE.000.orig"));
    }

    void aFolderWhereAFileGoesIsAMessageAndWritesNothing() {
        Window window;
        // The file has to go first, because create_directory does not replace a file with a
        // folder.
        fs::remove(window.dir / "X/keep.txt");
        fs::create_directory(window.dir / "X/keep.txt");
        QString message;
        DialogScript script;
        // The message takes the place of the confirmation, so there are only two steps; a
        // confirmation would meet the wrong step.
        script.then(chooseFile(qPath(window.dir / "X"))).then(readBox(message));

        window.chooseReplaceFromFolder();

        QCOMPARE(script.faults(), QStringList());
        QCOMPARE(message, shownPath(window.dir / "X" / "keep.txt") +
                              QStringLiteral(": is a folder where the archive has a file."));
        QVERIFY(readFile(window.dir / "BUNDLE.000") == window.original);
        QVERIFY(!fs::exists(window.dir / "BUNDLE.000.orig"));
    }

    // The dialog sits between the comparison and the write for as long as
    // the user likes: a file changed meanwhile is not written, neither in
    // place nor into a copy.
    void aFileChangedWhileTheDialogIsOpenIsRefused_data() {
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("intoCopy");
#ifndef _WIN32
        // Windows lets only administrators make links.
        QTest::newRow("swapped for a link, in place") << QStringLiteral("link") << false;
        QTest::newRow("swapped for a link, into a copy") << QStringLiteral("link") << true;
#endif
        QTest::newRow("grown, in place") << QStringLiteral("grown") << false;
    }

    void aFileChangedWhileTheDialogIsOpenIsRefused() {
        QFETCH(QString, change);
        QFETCH(bool, intoCopy);
        Window window;
        writeFile(window.dir / "private.txt", "the user's own secret bytes");
        // The owner, and so the test's own process, can still read the file: a refusal cannot come
        // from a failed read through the link.
        fs::permissions(window.dir / "private.txt", fs::perms::owner_read | fs::perms::owner_write);
        const fs::path file = window.dir / "X/data/a.txt";
        Confirmation seen;
        // Built before the script, so that the step below can first change the file and then
        // click, all while one dialog is open. The folder has been compared by then, and the write
        // has not begun.
        const DialogScript::Step clickReplace =
            confirm(seen, intoCopy ? "intoCopy" : "inPlace", "Replace");
        QString message;
        DialogScript script;
        script.then(chooseFile(qPath(window.dir / "X"))).then([&](QWidget& dialog) {
            if (change == QLatin1String("link")) {
                // The path must be free, since create_symlink fails where a file already exists.
                fs::remove(file);
                fs::create_symlink(window.dir / "private.txt", file);
            } else {
                // The temporary stream is closed at the end of this statement, so the file has
                // grown from 13 to 22 bytes on disk before Replace is clicked.
                std::ofstream(file, std::ios::app) << " and more";
            }
            clickReplace(dialog);
        });
        // Into a copy, the save dialog still comes between the confirmation and the refusal.
        if (intoCopy)
            script.then(chooseFile(qPath(window.dir / "patched.000")));
        script.then(readBox(message));

        window.chooseReplaceFromFolder();

        QCOMPARE(script.faults(), QStringList());
        QCOMPARE(message, shownPath(window.dir / "X" / "data" / "a.txt") +
                              QStringLiteral(" changed since it was compared; nothing written."));
        QVERIFY(readFile(window.dir / "BUNDLE.000") == window.original);
        // The whole folder is listed, so a .orig, a patched.000 or a temporary file left behind
        // would each fail the test. directory_iterator promises no order, hence the sort, which
        // puts capitals before small letters.
        QStringList left;
        for (const auto& entry : fs::directory_iterator(window.dir.path()))
            left << qPath(entry.path().filename());
        left.sort();
        QCOMPARE(left, (QStringList{"BUNDLE.000", "X", "private.txt"}));
        QCOMPARE(window.form.windowTitle(), QStringLiteral("Tarnvik 1.0 - BUNDLE.000"));
    }

    // Work that takes long shows its progress over the window, and Cancel
    // there stops it: the call returns once the work has ended.
    void cancelStopsTheWorkBesideTheWindow() {
        Window window;
        bool shown = false;
        QTimer clicker;
        // The timer repeats, so a tick that comes before the progress dialog is visible does
        // nothing and the next one tries again.
        QObject::connect(&clicker, &QTimer::timeout, [&] {
            auto* dialog = window.form.findChild<QProgressDialog*>();
            if (!dialog || !dialog->isVisible())
                return;
            shown = true;
            // Takes the first button found in the dialog, which therefore has to be Cancel.
            auto* cancel = dialog->findChild<QPushButton*>();
            QVERIFY(cancel);
            QTest::mouseClick(cancel, Qt::LeftButton);
        });
        // Started before the work, because runInBackground does not return until the work is over;
        // the ticks arrive while it waits.
        clicker.start(50);
        bool stopped = false;

        runInBackground(&window.form, QStringLiteral("Working..."), [&](WorkProgress& progress) {
            // The loop ends only when advance() returns false. At a millisecond or more for each
            // step, a million steps would take over a quarter of an hour, so an early end comes
            // from Cancel.
            for (quint64 step = 0; progress.advance(step, 1000000); ++step)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            stopped = true;
        });

        QVERIFY(shown);
        // Read only after the call has returned, and true only if the work got past its loop: it
        // was stopped and waited for, not left running.
        QVERIFY(stopped);
    }
};

TARNVIK_WINDOW_TEST_MAIN(ReplaceFromFolderTest)

#include "ReplaceFromFolderTest.moc"
