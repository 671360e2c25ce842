/*
 * Tests the comparison of the open archive with a second one, through the main window's menus,
 * dialogs, list, tree and label for the counts. Small archives are written to a temporary folder,
 * a Window opens one of them, and a DialogScript answers the dialogs that a menu key brings up.
 * The comparison goes on after the file is chosen, so a test waits for it to end, or for its
 * message, before it reads the results. Results are read back as plain strings such as "gone.txt:
 * only in this archive", and a change column of -1 stands for no comparison shown.
 */
#include "CompareCommand.h"
#include "DialogScript.h"
#include "DialogSteps.h"
#include "EntryListModel.h"
#include "EntryTreeModel.h"
#include "MaxBundle.h"
#include "PropertiesDialog.h"
#include "QtDialogProvider.h"
#include "QtPath.h"
#include "UnitMain.h"
#include "WindowTestMain.h"
#include "archive/EntryHash.h"
#include "archive/Sha256.h"
#include "fixture/ArchiveImages.h"
#include "fixture/TempDir.h"

#include <QAction>
#include <QFileDialog>
#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QProgressDialog>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <QTextDocument>
#include <QTimer>
#include <QTreeView>

using namespace tarnvik;
using namespace tarnvik::fixture;
using namespace tarnvik::ui;
using namespace tarnvik::ui::test;
namespace fs = std::filesystem;

namespace {

// One file of each kind of change, and one the same, between here and there.
const std::vector<StoredFile> Here{{"\\same.txt", "same"},
                                   {"\\gone.txt", "only here"},
                                   {"\\data\\changed.txt", "old bytes"},
                                   {"\\data\\old\\moved.bin", "moved bytes"}};
// Against Here this gives one changed file, one gone, two added and one moved. moved.bin has the
// same name and bytes on both sides but lies in another folder, so it counts as moved and not as
// one file lost and one added. A change to either table changes the counts and row lists expected
// further down.
const std::vector<StoredFile> There{{"\\same.txt", "same"},
                                    {"\\data\\changed.txt", "new bytes!"},
                                    {"\\data\\added.txt", "only there"},
                                    {"\\fresh\\deep\\x.txt", "new folder"},
                                    {"\\moved\\moved.bin", "moved bytes"}};

// Works out the expected hash from the bytes themselves, so that the properties test needs no hash
// written out by hand.
std::string sha256Of(const std::string& bytes) {
    Sha256Digest digest;
    digest.update(bytes.data(), bytes.size());
    return toHex(digest.finish());
}

// The main window on the real dialogs with `archive` open; menu items are
// chosen by the keyboard, as the user would: the menu opened, then the
// item's letter.
struct Window {
    // Ends with the root folder selected, so that changes() gives the top level until a test
    // selects another folder.
    explicit Window(const fs::path& archive) {
        form.show();
        form.FormClick();
        form.openArchiveFile(qPath(archive));
        selectFolder({});
    }
    // The menu is opened with popup(), which returns at once, so the key can be sent to it from
    // here. A dialog that the item opens is answered while the key click is still being handled,
    // so its DialogScript must exist before this call. A failed QVERIFY returns from this helper
    // alone, and the calling test goes on to its next line.
    void chooseItem(const char* menuName, Qt::Key letter) {
        auto* menu = form.menuBar()->findChild<QMenu*>(QLatin1String(menuName));
        QVERIFY(menu);
        menu->popup(form.mapToGlobal(QPoint(0, 0)));
        QTest::keyClick(menu, letter);
    }
    // Returns once the other file has been chosen, when the comparison may still be running. Call
    // waitForComparison() before reading results; the tests of cancelling and closing rely on
    // getting control back this early.
    void compareWith(const fs::path& other) {
        DialogScript script;
        script.then(chooseFile(qPath(other)));
        chooseItem("miFile1", Qt::Key_W);
        QVERIFY2(script.faults().isEmpty(), qPrintable(script.faults().join('\n')));
    }
    // Looked up among the form's children at each call. The result is dereferenced without a
    // check, so the form must have a CompareCommand.
    CompareCommand& command() { return *form.findChild<CompareCommand*>(); }
    // Handles events while it polls, so the comparison can report back to the window in the
    // meantime. It fails after 60 seconds, which leaves room for the largest Bundle.
    void waitForComparison() { QTRY_VERIFY_WITH_TIMEOUT(!command().running(), 60000); }
    // A missing label and an empty one both compare equal to QString(), which is how the tests
    // check that no counts are shown.
    QString counts() const {
        const auto* label = form.findChild<QLabel*>(QStringLiteral("ComparisonCounts"));
        return label ? label->text() : QString();
    }
    // The tooltip as the user reads it.
    QString countsTip() const {
        // The tooltip is passed through a text document to drop its markup, so a line break in it
        // comes out as "\n" in the expected text.
        const auto* label = form.findChild<QLabel*>(QStringLiteral("ComparisonCounts"));
        QTextDocument tip;
        tip.setHtml(label ? label->toolTip() : QString());
        return tip.toPlainText();
    }
    // Each row as "name: change".
    QStringList changes() const {
        // An unchanged row and a row with no comparison shown both read as "same.txt: ", with
        // nothing after the colon. A test that has to tell these apart checks changeColumn() as
        // well.
        QStringList rows;
        const EntryListModel& list = *form.listModel();
        const int column = list.changeColumn();
        for (int row = 0; row < list.rowCount(); ++row)
            rows << list.index(row, EntryListModel::NameColumn).data().toString() + ": " +
                        (column < 0 ? QString() : list.index(row, column).data().toString());
        return rows;
    }
    // Goes down one level for each name, matching the text shown in column 0. No names give the
    // root itself, and a last name that is not found gives an invalid index, which selectFolder()
    // reports as a failure.
    QModelIndex treeNode(const QStringList& names) const {
        QModelIndex node = form.treeModel()->rootIndex();
        for (const QString& name : names) {
            const QAbstractItemModel& tree = *form.treeModel();
            QModelIndex child;
            for (int row = 0; row < tree.rowCount(node); ++row)
                if (tree.index(row, 0, node).data().toString() == name)
                    child = tree.index(row, 0, node);
            node = child;
        }
        return node;
    }
    // Making the node current in the tree is what fills the list with that folder's rows, so
    // listModel() and changes() speak of this folder afterwards.
    void selectFolder(const QStringList& names) {
        const QModelIndex node = treeNode(names);
        QVERIFY2(node.isValid(), qPrintable(names.join('/')));
        form.treeView()->setCurrentIndex(node);
    }

    // The order of these members matters: form is built with a reference to dialogs, so dialogs
    // must be declared before it and is then destroyed after it.
    TempDir dir;
    QtDialogProvider dialogs;
    TFormMain form{dialogs};
};

// Writes Here and There as two archives of the same file name in different folders. Tests declare
// it before their Window, so the window is destroyed first and the archives outlast it.
struct Archives {
    Archives() {
        writeFile(here, bundleWithFiles(Here));
        // The OTHER folder has to be there before the archive is written into it.
        fs::create_directories(there.parent_path());
        writeFile(there, bundleWithFiles(There));
    }
    // dir comes first because the initialisers of both paths use it; they have run by the time the
    // constructor's body writes the files.
    TempDir dir;
    fs::path here = dir / "BUNDLE.000";
    fs::path there = dir / "OTHER" / "BUNDLE.000";
};

} // namespace

// Qt Test runs each private slot as a test. A slot whose name ends in _data fills a table first,
// and the test of the same name then runs once for each row. The tests build their own archives
// and windows, so none depends on another having run.
class CompareTest : public QObject {
    Q_OBJECT

private slots:
    void eachChangeIsShownInWordsAndColour() {
        Archives archives;
        Window window(archives.here);
        window.compareWith(archives.there);
        window.waitForComparison();

        // A folder that is not in the open archive has no row of its own: its file is listed at
        // the root under its whole path, as fresh/deep/x.txt. moved/moved.bin has no such row, as
        // it is matched with data/old/moved.bin. The extra parentheses keep the commas in the
        // braces from splitting the macro's arguments.
        QCOMPARE(window.changes(),
                 (QStringList{"same.txt: ", "gone.txt: only in this archive", "data: holds changes",
                              "fresh/deep/x.txt: only in the other archive"}));
        // Both are named BUNDLE.000: the sides are told apart by their place.
        const QString counts =
            QStringLiteral("Changed: 1, only in this archive: 1, only in the other: 2, moved: 1");
        QCOMPARE(window.counts(), counts);
        QCOMPARE(window.countsTip(), counts + "\nCompared with " + shownPath(archives.there));
        const EntryListModel& list = *window.form.listModel();
        QCOMPARE(list.headerData(list.changeColumn(), Qt::Horizontal).toString(), "Change");
        // Row 1 is gone.txt, a change, and has a background colour; row 0 is same.txt and has
        // none. The accessible description gives in words what the colour shows.
        QVERIFY(list.index(1, 0).data(Qt::BackgroundRole).isValid());
        QVERIFY(!list.index(0, 0).data(Qt::BackgroundRole).isValid());
        QCOMPARE(list.index(1, 0).data(Qt::AccessibleDescriptionRole).toString(),
                 "only in this archive");
        // A file only the other archive holds is shown, never chosen.
        QVERIFY(!(list.flags(list.index(3, 0)) & Qt::ItemIsSelectable));
        // The size comes from the other archive, the one place where this file exists: "new
        // folder" is 10 bytes.
        QCOMPARE(list.index(3, EntryListModel::SizeColumn).data().toString(), "10");

        window.selectFolder({"data"});
        // old is marked although its one file was moved and not edited: a move counts as a change
        // in the folder that the file left.
        QCOMPARE(window.changes(), (QStringList{"changed.txt: changed", "old: holds changes",
                                                "added.txt: only in the other archive"}));
        window.selectFolder({"data", "old"});
        QCOMPARE(window.changes(), (QStringList{"moved.bin: moved to moved/moved.bin"}));

        // The tree marks the folders that hold changes, in bold and in words.
        const QModelIndex data = window.treeNode({"data"});
        QVERIFY(data.data(Qt::FontRole).value<QFont>().bold());
        QCOMPARE(data.data(Qt::AccessibleDescriptionRole).toString(), "holds changes");
    }

    // The other file is read as the open archive's kind, whatever its name:
    // a backup, a copy, a Data file under a Bundle's name. A file that
    // cannot be one is a message that says why it was read so.
    void theOtherIsReadAsTheOpenArchivesKind_data() {
        // The first two columns are file names, and otherKind says what bytes are really written
        // under the second. The column shown holds either the counts or the whole message, with
        // {other} standing for the path, which is not known until the test has its temporary
        // folder.
        QTest::addColumn<QString>("open");
        QTest::addColumn<QString>("other");
        QTest::addColumn<QString>("otherKind");
        QTest::addColumn<QString>("shown");
        const QString oneChanged =
            "Changed: 1, only in this archive: 0, only in the other: 0, moved: 0";
        QTest::newRow("the backup of a Bundle") << "BUNDLE.000"
                                                << "BUNDLE.000.orig"
                                                << "Bundle" << oneChanged;
        QTest::newRow("a Data file under a Bundle's name") << "X.DAT"
                                                           << "BUNDLE.001"
                                                           << "Data" << oneChanged;
        QTest::newRow("a Data file named as no archive") << "X.DAT"
                                                         << "X.DAT.bak"
                                                         << "Data" << oneChanged;
        // The text written is "a few words", 11 bytes, and the expected message says that a
        // Bundle's header would not fit in the file.
        QTest::newRow("a text file with a Bundle open")
            << "BUNDLE.000"
            << "notes.txt"
            << "text"
            << "Cannot compare with {other}.\n{other} is not a Bundle archive: "
               "its header would end past the end of the file.\n"
               "The other file is read as an archive of the same kind as the one open.";
    }

    void theOtherIsReadAsTheOpenArchivesKind() {
        QFETCH(QString, open);
        QFETCH(QString, other);
        QFETCH(QString, otherKind);
        QFETCH(QString, shown);
        TempDir dir;
        // Makes the bytes for a kind whatever the file is called. The lambda's returns must all
        // have one type, so the plain text is wrapped in std::string.
        const auto archive = [](const QString& kind, const std::string& secondBytes) {
            if (kind == "Bundle")
                return bundleWithFiles({{"\\a.txt", "one"}, {"\\b.txt", secondBytes}});
            if (kind == "Data")
                return dataFileWithFiles({{"a.txt", "one"}, {"b.txt", secondBytes}});
            return std::string("a few words");
        };
        // a.txt is the same on both sides, while b.txt holds "two" here and "2" there, which gives
        // the one change that the accepted rows expect.
        writeFile(dir / open.toStdString(),
                  archive(open.startsWith("BUNDLE") ? "Bundle" : "Data", "two"));
        writeFile(dir / other.toStdString(), archive(otherKind, "2"));
        Window window(dir / open.toStdString());
        QString message;
        DialogScript script;
        script.then(chooseFile(qPath(dir / other.toStdString())));
        // The expected text itself tells which way a row should go: one that starts with "Cannot"
        // needs a second step in the script, to read the message box.
        const bool refused = shown.startsWith("Cannot");
        if (refused)
            script.then(readBox(message));
        window.chooseItem("miFile1", Qt::Key_W);
        window.waitForComparison();
        // The message may come after the command has stopped running, so it has a wait of its own;
        // for an accepted file the condition is true at once. The faults are checked after this,
        // when the step for the message box has had its turn.
        QTRY_VERIFY_WITH_TIMEOUT(!refused || !message.isEmpty(), 10000);
        QVERIFY2(script.faults().isEmpty(), qPrintable(script.faults().join('\n')));
        // replace() changes the string it is called on, so it works on a copy. The text for the
        // counts has no {other} in it and stays as it is.
        QCOMPARE(refused ? message : window.counts(),
                 QString(shown).replace("{other}", shownPath(dir / other.toStdString())));
        if (!refused)
            QCOMPARE(window.changes(), (QStringList{"a.txt: ", "b.txt: changed"}));
    }

    // Only File > Open... has filters, as it has to choose the reader: this
    // dialog shows every file, from the archive's own folder, where the
    // backups of Replace are.
    void theDialogShowsEveryFileBesideTheArchive() {
        TempDir dir;
        writeFile(dir / "X.DAT", dataFileWithFiles({{"a.txt", "one"}}));
        writeFile(dir / "X.DAT.orig", dataFileWithFiles({{"a.txt", "one"}}));
        writeFile(dir / "notes.txt", "not an archive");
        Window window(dir / "X.DAT");
        QString title;
        QStringList shown;
        QString folder;
        DialogScript script;
        // The step notes what the dialog shows while it is open, and the checks follow once it has
        // closed. The strings it fills are declared before the script, so they outlive it.
        script.then([&](QWidget& widget) {
            auto* dialog = qobject_cast<QFileDialog*>(&widget);
            QVERIFY2(dialog, widget.metaObject()->className());
            title = dialog->windowTitle();
            folder = dialog->directory().absolutePath();
            auto* files = dialog->findChild<QAbstractItemView*>(QStringLiteral("listView"));
            QVERIFY(files);
            // The names are sorted by character code, so capitals come before small letters:
            // X.DAT, X.DAT.orig, notes.txt.
            const auto listed = [files] {
                QStringList names;
                const QAbstractItemModel& model = *files->model();
                for (int row = 0; row < model.rowCount(files->rootIndex()); ++row)
                    names << model.index(row, 0, files->rootIndex()).data().toString();
                names.sort();
                return names;
            };
            // The file dialog reads the folder in the background, so the list may still be empty
            // or partly filled when the dialog opens.
            QTRY_COMPARE(listed().size(), 3);
            shown = listed();
            // Escape leaves the dialog without a choice, so no comparison may be running
            // afterwards.
            QTest::keyClick(&widget, Qt::Key_Escape);
        });
        window.chooseItem("miFile1", Qt::Key_W);
        QVERIFY2(script.faults().isEmpty(), qPrintable(script.faults().join('\n')));
        QCOMPARE(title, QStringLiteral("Compare X.DAT with"));
        QCOMPARE(folder, qPath(dir.path()));
        QCOMPARE(shown, (QStringList{"X.DAT", "X.DAT.orig", "notes.txt"}));
        QVERIFY(!window.command().running());
    }

    void onlyChangesHidesTheRest() {
        Archives archives;
        Window window(archives.here);
        // The item is disabled until a comparison has ended, as before that there are no changes
        // to keep to.
        auto* onlyChanges = window.form.findChild<QAction*>(QStringLiteral("miOnlyChanges1"));
        QVERIFY(onlyChanges && !onlyChanges->isEnabled());
        window.compareWith(archives.there);
        window.waitForComparison();
        QVERIFY(onlyChanges->isEnabled());

        window.chooseItem("miView1", Qt::Key_C);
        QVERIFY(onlyChanges->isChecked());
        QCOMPARE(window.changes(),
                 (QStringList{"gone.txt: only in this archive", "data: holds changes",
                              "fresh/deep/x.txt: only in the other archive"}));
        // The same key switches the filter off again, and same.txt comes back as the fourth row.
        window.chooseItem("miView1", Qt::Key_C);
        QVERIFY(!onlyChanges->isChecked());
        QCOMPARE(window.changes().size(), 4);
    }

    // A replacement writes the archive anew: the comparison is made again
    // with its new bytes, the list kept to the changes if it was, and the
    // rows selected still so.
    void aReplacementComparesAgain_data() {
        QTest::addColumn<bool>("fromFolder");
        QTest::addColumn<bool>("onlyChanges");
        QTest::addColumn<QStringList>("rows");
        // Replacing changed.txt with "new bytes!" makes it equal to the other archive's copy. Its
        // row then has no change in the full list and is missing when the list keeps to changes.
        QTest::newRow("Replace...") << false << false
                                    << QStringList{"changed.txt: ", "old: holds changes",
                                                   "added.txt: only in the other archive"};
        QTest::newRow("Replace from Folder..., only changes")
            << true << true
            << QStringList{"old: holds changes", "added.txt: only in the other archive"};
    }

    void aReplacementComparesAgain() {
        QFETCH(bool, fromFolder);
        QFETCH(bool, onlyChanges);
        QFETCH(QStringList, rows);
        Archives archives;
        Window window(archives.here);
        window.compareWith(archives.there);
        window.waitForComparison();
        if (onlyChanges)
            window.chooseItem("miView1", Qt::Key_C);
        window.selectFolder({"data"});
        // The row is looked up by its text, since its number may depend on whether the list is
        // filtered. indexOf() gives -1 if the row is missing, which the next line catches.
        const auto changed = static_cast<int>(window.changes().indexOf("changed.txt: changed"));
        QVERIFY(changed >= 0);
        // Replace... works on this selection: nothing else in the test names the entry to replace.
        // The same row is looked for again at the end.
        window.form.listSelection()->select(window.form.listModel()->index(changed, 0),
                                            QItemSelectionModel::ClearAndSelect |
                                                QItemSelectionModel::Rows);

        DialogScript script;
        if (fromFolder) {
            const fs::path folder = archives.dir / "X";
            // The archive as Extract... writes it, one file edited.
            for (const StoredFile& file : Here) {
                // Turns a stored path into one below the folder: "\data\changed.txt" loses its
                // leading backslash and becomes "data/changed.txt".
                std::string path = file.path.substr(1);
                std::replace(path.begin(), path.end(), '\\', '/');
                fs::create_directories((folder / path).parent_path());
                writeFile(folder / path, file.content);
            }
            // Overwrites the copy made by the loop, so that one file in the folder differs from
            // the archive.
            writeFile(folder / "data" / "changed.txt", "new bytes!");
            QString report;
            // Three dialogs come up in this order: the choice of folder, the one with the Replace
            // button, and a report. The script must be complete before the menu item is chosen.
            script.then(chooseFile(qPath(folder)))
                .then([](QWidget& dialog) {
                    auto* replace = dialog.findChild<QPushButton*>(QStringLiteral("replaceButton"));
                    QVERIFY(replace);
                    QTest::mouseClick(replace, Qt::LeftButton);
                })
                .then(readBox(report));
            window.chooseItem("miFile1", Qt::Key_F);
        } else {
            writeFile(archives.dir / "new.txt", "new bytes!");
            // Here two dialogs are enough: the choice of file, then one that Return accepts.
            script.then(chooseFile(qPath(archives.dir / "new.txt"))).then([](QWidget& dialog) {
                QTest::keyClick(&dialog, Qt::Key_Return);
            });
            window.chooseItem("miFile1", Qt::Key_R);
        }
        QVERIFY2(script.faults().isEmpty(), qPrintable(script.faults().join('\n')));
        window.waitForComparison();

        // The first comparison gave "Changed: 1", so a result left over from before the
        // replacement would fail here. The other three counts stay as they were.
        QCOMPARE(window.counts(), QStringLiteral("Changed: 0, only in this archive: 1, only in the "
                                                 "other: 2, moved: 1"));
        QCOMPARE(window.changes(), rows);
        QCOMPARE(window.form.findChild<QAction*>(QStringLiteral("miOnlyChanges1"))->isChecked(),
                 onlyChanges);
        const QModelIndexList selected = window.form.listSelection()->selectedRows();
        // With the filter on, the row that was selected is gone from the list, so nothing is left
        // to be selected. Without it, changed.txt must still be the one selected row.
        QCOMPARE(selected.size(), onlyChanges ? 0 : 1);
        if (!onlyChanges)
            QCOMPARE(selected.front().data().toString(), QStringLiteral("changed.txt"));
    }

    void propertiesOfAChangedEntryShowBothHashes() {
        Archives archives;
        Window window(archives.here);
        window.compareWith(archives.there);
        window.waitForComparison();
        window.selectFolder({"data"});
        const auto row = static_cast<int>(window.changes().indexOf("changed.txt: changed"));
        QVERIFY(row >= 0);

        // The test owns the menu and must keep it until the item has been triggered, as the
        // actions are reached through it.
        const std::unique_ptr<QMenu> menu =
            window.form.listRowMenu(window.form.listModel()->index(row, 0));
        QVERIFY(menu);
        const auto items = menu->actions();
        // Finds the first item whose text starts with P. An "&" placed before that letter would
        // keep the item from being found.
        const auto properties = std::find_if(items.begin(), items.end(), [](QAction* item) {
            return item->text().startsWith(QStringLiteral("P"));
        });
        QVERIFY(properties != items.end());
        (*properties)->trigger();
        // The dialog stays open after trigger() returns, so it can be found as a child of the form
        // and read without a script.
        auto* dialog = window.form.findChild<PropertiesDialog*>();
        QVERIFY(dialog);
        const auto field = [&](const char* name) {
            const auto* edit = dialog->findChild<QLineEdit*>(QLatin1String(name));
            return edit ? edit->text() : QStringLiteral("<none>");
        };
        QCOMPARE(field("SHA-256 here"), QString::fromStdString(sha256Of("old bytes")));
        QCOMPARE(field("SHA-256 in the other archive"),
                 QString::fromStdString(sha256Of("new bytes!")));
        // The two, and no third to compute that would say the first again.
        QStringList hashes;
        // Hidden fields are passed over, so this compares what the user sees, in the order in
        // which the dialog holds its fields.
        for (const QLineEdit* edit : dialog->findChildren<QLineEdit*>())
            if (edit->isVisible() && edit->accessibleName().startsWith(QLatin1String("SHA-256")))
                hashes << edit->accessibleName();
        QCOMPARE(hashes, (QStringList{"SHA-256 here", "SHA-256 in the other archive"}));
        QVERIFY(!dialog->findChild<QPushButton*>(QStringLiteral("ComputeButton"))->isVisible());
        dialog->close();
    }

    void anArchiveComparedWithItselfHasNoChanges() {
        Archives archives;
        Window window(archives.here);
        window.compareWith(archives.here);
        window.waitForComparison();
        // With nothing changed, the label names the other file in place of four zeros. The change
        // column is empty in every row, gone.txt included.
        QCOMPARE(window.counts(), QStringLiteral("No changes from BUNDLE.000"));
        QCOMPARE(window.countsTip(),
                 "No changes from BUNDLE.000\nCompared with " + shownPath(archives.here));
        QCOMPARE(window.changes(), (QStringList{"same.txt: ", "gone.txt: ", "data: "}));
    }

    void aFileThatIsNoArchiveIsAMessageAndChangesNothing() {
        Archives archives;
        writeFile(archives.dir / "NOT.000", "this is not a Bundle at all");
        Window window(archives.here);
        // Taken before the attempt, to show later that the refused file left the rows as they
        // were.
        const QStringList before = window.changes();
        QString message;
        bool progressGone = false;
        DialogScript script;
        // The step first looks whether the progress dialog still exists, then hands the box to
        // readBox(), which fills message.
        script.then(chooseFile(qPath(archives.dir / "NOT.000"))).then([&](QWidget& box) {
            // Left hidden, it would show itself over the message.
            progressGone =
                !window.form.findChild<QProgressDialog*>(QStringLiteral("BackgroundProgress"));
            readBox(message)(box);
        });
        window.chooseItem("miFile1", Qt::Key_W);
        // The file is read after the dialog has closed, so the message has to be waited for.
        // Checking the faults before that would miss the second step.
        QTRY_VERIFY_WITH_TIMEOUT(!message.isEmpty(), 10000);
        QVERIFY2(script.faults().isEmpty(), qPrintable(script.faults().join('\n')));
        QVERIFY2(message.startsWith("Cannot compare with "), qPrintable(message));
        QVERIFY(progressGone);
        QVERIFY2(message.contains("NOT.000"), qPrintable(message));
        // Needed besides the rows, which would read the same with an empty change column.
        QCOMPARE(window.form.listModel()->changeColumn(), -1);
        QCOMPARE(window.changes(), before);
        QCOMPARE(window.counts(), QString());
    }

    // Records the directory did not give would all read as only in the
    // other archive: no comparison, and a message.
    void aDirectoryThatEndsEarlyIsAMessage_data() {
        QTest::addColumn<bool>("hereEndsEarly");
        QTest::newRow("this archive") << true;
        QTest::newRow("the other archive") << false;
    }
    void aDirectoryThatEndsEarlyIsAMessage() {
        QFETCH(bool, hereEndsEarly);
        TempDir dir;
        // Two records are written while the count passed to bundleImage() says 5, hence the "only
        // 2 of 5 records" expected in the message.
        const std::vector<BundleRecord> records{{"\\a.bin", 1, 1}, {"\\b.bin", 2, 2}};
        const std::string endsEarly = bundleImage(records, 0, std::uint16_t{5});
        writeFile(dir / "BUNDLE.000", hereEndsEarly ? endsEarly : bundleImage(records));
        fs::create_directories(dir / "OTHER");
        writeFile(dir / "OTHER" / "BUNDLE.000", hereEndsEarly ? bundleImage(records) : endsEarly);
        QString warning;
        // Opening an archive that ends early brings up a warning of its own, so the script that
        // reads it must be ready before the Window is built.
        DialogScript opening;
        if (hereEndsEarly)
            opening.then(readBox(warning));
        Window window(dir / "BUNDLE.000");
        QVERIFY2(opening.faults().isEmpty(), qPrintable(opening.faults().join('\n')));

        QString message;
        DialogScript script;
        script.then(chooseFile(qPath(dir / "OTHER" / "BUNDLE.000"))).then(readBox(message));
        window.chooseItem("miFile1", Qt::Key_W);
        QTRY_VERIFY_WITH_TIMEOUT(!message.isEmpty(), 10000);
        QVERIFY2(script.faults().isEmpty(), qPrintable(script.faults().join('\n')));
        QVERIFY2(message.contains("ends early: only 2 of 5 records"), qPrintable(message));
        QCOMPARE(window.form.listModel()->changeColumn(), -1);
        QCOMPARE(window.counts(), QString());
    }

    // The largest Bundle against itself with one file changed: the window
    // answers while the comparison runs, and Cancel stops it with nothing
    // shown; run again, it finds the one change.
    void theLargestArchiveStaysResponsiveAndCancelStopsIt() {
        TempDir dir;
        // The last file gets one more byte for the second archive, so the two differ in exactly
        // one entry.
        std::vector<StoredFile> files = bench::maxBundleFiles();
        writeFile(dir / "BUNDLE.000", bundleWithFiles(files));
        files.back().content += "!";
        writeFile(dir / "OTHER.000", bundleWithFiles(files));
        Window window(dir / "BUNDLE.000");

        // Cancel at once, while the other archive is still being read.
        window.compareWith(dir / "OTHER.000");
        // This needs the comparison to be still under way when compareWith() returns, which is why
        // the test uses the largest Bundle.
        QVERIFY(window.command().running());
        auto* progress =
            window.form.findChild<QProgressDialog*>(QStringLiteral("BackgroundProgress"));
        QVERIFY(progress);
        // A modal progress dialog would block the main window, which is meant to stay usable
        // during a comparison.
        QVERIFY(!progress->isModal());
        auto* cancel = progress->findChild<QPushButton*>();
        QVERIFY(cancel);
        QTest::mouseClick(cancel, Qt::LeftButton);
        // A cancelled comparison need not have stopped by the time the click returns. Once it has,
        // there must be neither a change column nor counts.
        window.waitForComparison();
        QCOMPARE(window.form.listModel()->changeColumn(), -1);
        QCOMPARE(window.counts(), QString());

        // Meanwhile the window goes on answering: events are handled and
        // the tree can be walked.
        window.compareWith(dir / "OTHER.000");
        int ticksWhileRunning = 0;
        QTimer ticker;
        // A timer of 0 ms fires whenever the event loop has nothing else to do, so a tick counted
        // here shows that events were handled during the comparison. The timer is declared after
        // the counter and the window, and so stops before either is destroyed.
        QObject::connect(&ticker, &QTimer::timeout, [&] {
            if (window.command().running())
                ++ticksWhileRunning;
        });
        ticker.start(0);
        const QModelIndex root = window.treeNode({});
        // The first folder under the root is taken by its position, as the test does not know the
        // names in the generated archive.
        window.selectFolder({root.model()->index(0, 0, root).data().toString()});
        window.waitForComparison();
        QVERIFY(ticksWhileRunning > 0);
        QCOMPARE(window.counts(), QStringLiteral("Changed: 1, only in this archive: 0, only in the "
                                                 "other: 0, moved: 0"));
    }

    // Opening another archive ends the comparison, under way or shown; so
    // does closing the window.
    void openingAnotherArchiveOrClosingEndsIt() {
        TempDir dir;
        const std::vector<StoredFile> files = bench::maxBundleFiles();
        writeFile(dir / "BUNDLE.000", bundleWithFiles(files));
        Archives archives;
        Window window(dir / "BUNDLE.000");
        window.compareWith(archives.there);
        QVERIFY(window.command().running());
        // The command must have stopped by the time the new archive is open, so the next line
        // checks it without waiting.
        window.form.openArchiveFile(qPath(archives.here));
        QVERIFY(!window.command().running());
        // Gives a late result of the ended comparison time to arrive, which must not bring the
        // change column back for the new archive.
        QTest::qWait(50);
        QCOMPARE(window.form.listModel()->changeColumn(), -1);

        window.compareWith(archives.there);
        window.waitForComparison();
        QVERIFY(window.form.listModel()->changeColumn() >= 0);
        window.form.openArchiveFile(qPath(archives.there));
        QCOMPARE(window.form.listModel()->changeColumn(), -1);
        QCOMPARE(window.counts(), QString());
        // An empty QVariant means that the root has no font of its own, so no bold mark remains
        // from the earlier comparison.
        QCOMPARE(window.form.treeModel()->rootIndex().data(Qt::FontRole), QVariant());

        // The large archive is opened again so that the comparison is still running when the
        // window closes.
        window.form.openArchiveFile(qPath(dir / "BUNDLE.000"));
        window.compareWith(archives.here);
        QVERIFY(window.command().running());
        window.form.close();
        QVERIFY(!window.command().running());
    }
};

// The class is defined in a .cpp file, so the .moc file must be included after it: it holds the
// meta-object through which Qt Test finds the slots.
TARNVIK_WINDOW_TEST_MAIN(CompareTest)

#include "CompareTest.moc"
