/*
 * Changes an archive on disk behind the window that has it open, then checks that commands refuse
 * to read it and that a reload recovers. ChangedWindow sets up the opened archive, change() alters
 * the file and run() issues one command, in that order, since the window must have read the
 * archive before it changes. The dialogs' answers are set before a command runs, and the questions
 * they record are compared afterwards, together with the output folder, the list and the
 * selection.
 */
#include "CompareCommand.h"
#include "EntryListModel.h"
#include "PropertiesDialog.h"
#include "QtPath.h"
#include "WindowFixture.h"
#include "WindowTestMain.h"
#include "fixture/ArchiveImages.h"
#include "fixture/TempDir.h"
#include "preview/HexView.h"
#include "preview/PreviewPane.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMimeData>
#include <QTest>
#include <QTreeView>

using namespace tarnvik;
using namespace tarnvik::fixture;
using namespace tarnvik::ui;
using namespace tarnvik::ui::test;
namespace fs = std::filesystem;

namespace {

// How the archive changes under the open window.
enum class Change { RewrittenInPlace, ReplacedByRename, Truncated, Removed };
// The commands that read entries.
enum class Command { Preview, SaveAs, Extract, DragOut, Properties, Compare };

// The archive as the window first reads it. The folder data holds two files, so a selection can
// cover one row or both, and top.txt stays outside it.
const std::vector<StoredFile> Files = {
    {"\\data\\a.txt", "alpha"}, {"\\data\\b.txt", "bravo"}, {"\\top.txt", "top"}};
// The same length, other bytes at the same places.
const std::vector<StoredFile> OtherFiles = {
    {"\\data\\a.txt", "ALPHA"}, {"\\data\\b.txt", "BRAVO"}, {"\\top.txt", "TOP"}};

// The equal sizes checked first mean that a rewrite cannot be noticed by file size alone. A failed
// check here leaves just this function; the test is marked failed but its body goes on.
void change(const fs::path& archive, Change how) {
    const std::string other = bundleWithFiles(OtherFiles);
    QCOMPARE(other.size(), fs::file_size(archive));
    switch (how) {
    case Change::RewrittenInPlace:
        rewriteInPlace(archive, other);
        break;
    // The new file is written beside the archive, so the rename stays within one file system and
    // puts a different file under the same path.
    case Change::ReplacedByRename: {
        const fs::path next = archive.string() + ".new";
        writeFile(next, other);
        fs::rename(next, archive);
        break;
    }
    case Change::Truncated:
        // One byte less is the smallest loss a truncation can cause.
        fs::resize_file(archive, fs::file_size(archive) - 1);
        break;
    case Change::Removed:
        fs::remove(archive);
        break;
    }
}

// The text must match in full, with its ampersand and dots; null if no action has it.
QAction* menuAction(const QMenu& menu, const QString& text) {
    for (QAction* action : menu.actions())
        if (action->text() == text)
            return action;
    return nullptr;
}

// Runs the command on the list's first row, a.txt, which is selected.
void run(WindowFixture& window, Command command, const fs::path& out, const fs::path& other) {
    TFormMain& form = window.form;
    switch (command) {
    case Command::Preview:
        form.miPreview1Click();
        break;
    case Command::SaveAs:
        window.dialogs.saveAnswer = qPath(out / "a.txt");
        form.miSaveAs1Click();
        break;
    case Command::Extract:
        window.dialogs.folderAnswer = qPath(out);
        form.miExtract1Click();
        break;
    case Command::DragOut: {
        // The caller owns what mimeData() returns. Null is expected here, so this command can only
        // be run on an archive that has changed.
        const std::unique_ptr<QMimeData> dragged(
            form.listModel()->mimeData({form.listModel()->index(0, 0)}));
        QVERIFY(!dragged);
        break;
    }
    case Command::Properties: {
        // The menu is built for this call and owned here, so it has to outlive the trigger.
        const std::unique_ptr<QMenu> menu = form.listRowMenu(form.listModel()->index(0, 0));
        QAction* properties = menuAction(*menu, QStringLiteral("P&roperties..."));
        QVERIFY(properties);
        properties->trigger();
        break;
    }
    case Command::Compare:
        window.dialogs.otherArchiveAnswer = qPath(other);
        form.findChild<QAction*>(QStringLiteral("miCompareWith1"))->trigger();
        break;
    }
}

// Everything below `root`, sorted.
QStringList filesBelow(const fs::path& root) {
    // A missing root gives an empty list. Folders are listed as well as files, so even an empty
    // folder left behind by a command shows up.
    QStringList files;
    if (fs::exists(root))
        for (const auto& entry : fs::recursive_directory_iterator(root))
            files << QString::fromStdString(entry.path().string());
    files.sort();
    return files;
}

// An open window on a fresh archive, with the folder data shown and a.txt selected in row 0. The
// base class is built first, then the files, and the constructor's body opens the archive once
// both exist.
struct ChangedWindow : WindowFixture {
    ChangedWindow() {
        open(archive, 1);
        selectNode({"data"});
        clickRow(0);
    }

    // Must stay declared before the two archives, whose initialisers write into this folder.
    TempDir dir;
    const fs::path archive = archiveFile(dir.path(), "BUNDLE.000", bundleWithFiles(Files));
    const fs::path other = archiveFile(dir.path(), "OTHER.000", bundleWithFiles(OtherFiles));
    TempDir out;
};

QStringList names(const WindowFixture& window) {
    return window.listColumn(EntryListModel::NameColumn);
}

} // namespace

// Lets these types be columns of a test's data table, to be read back with QFETCH.
Q_DECLARE_METATYPE(Change)
Q_DECLARE_METATYPE(Command)
Q_DECLARE_METATYPE(std::vector<StoredFile>)

class ChangedArchiveTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
#ifdef _WIN32
        // A skip in initTestCase skips the whole class, not just this function.
        QSKIP("Windows keeps others from writing, renaming or removing an open archive");
#endif
    }

    // Whichever way the archive changed, a command that would read its
    // entries reads nothing and says so, offering to read it again; the
    // preview says so in its pane, where it tells of anything it cannot
    // show.
    void readingCommandsReadNothingOfAChangedArchive_data() {
        QTest::addColumn<Change>("how");
        QTest::addColumn<Command>("command");
        const std::vector<std::pair<Change, const char*>> changes = {
            {Change::RewrittenInPlace, "rewritten in place at the same size"},
            {Change::ReplacedByRename, "replaced by a rename"},
            {Change::Truncated, "truncated"},
            {Change::Removed, "removed"}};
        const std::vector<std::pair<Command, const char*>> commands = {
            {Command::Preview, "preview"},       {Command::SaveAs, "Save As"},
            {Command::Extract, "Extract"},       {Command::DragOut, "drag out"},
            {Command::Properties, "Properties"}, {Command::Compare, "Compare With"}};
        // Each change is paired with each command: 4 changes by 6 commands make 24 rows.
        for (const auto& [how, changeName] : changes)
            for (const auto& [command, commandName] : commands)
                QTest::addRow("%s, %s", changeName, commandName) << how << command;
    }

    void readingCommandsReadNothingOfAChangedArchive() {
        QFETCH(Change, how);
        QFETCH(Command, command);
        ChangedWindow window;
        change(window.archive, how);

        run(window, command, window.out.path(), window.other);
        if (command == Command::Preview) {
            QCOMPARE(window.dialogs.reloadQuestions, QStringList());
            QCOMPARE(window.form.previewPane()->infoText(),
                     QStringLiteral("BUNDLE.000 has changed on disk since it was opened; nothing "
                                    "was read. File > Reload reads it again."));
            QCOMPARE(window.form.previewPane()->hexView()->visibleText(), QString());
        } else {
            // Exactly one question, naming the archive: a command must not ask again for each
            // entry it would have read.
            QCOMPARE(window.dialogs.reloadQuestions, QStringList{qPath(window.archive)});
        }
        QCOMPARE(window.dialogs.errors, QStringList());
        // No name and no folder was asked for, so Save As and Extract stopped before their own
        // dialogs and not merely before writing.
        QCOMPARE(window.dialogs.proposedNames, QStringList());
        QCOMPARE(window.dialogs.folderQuestions, 0);
        QCOMPARE(filesBelow(window.out.path()), QStringList());
        QVERIFY(window.form.dragFolder().isEmpty());
        QVERIFY(!window.form.findChild<PropertiesDialog*>());
        QVERIFY(!window.form.findChild<CompareCommand*>()->running());
        // Cancel leaves the window as it was.
        QCOMPARE(names(window), (QStringList{"a.txt", "b.txt"}));
        QCOMPARE(window.selectedRows(), QList<int>{0});
    }

    // Reload in the message reads the archive again, once the command is
    // over, and keeps the folder and the rows selected.
    void reloadInTheMessageReadsTheArchiveAgain() {
        ChangedWindow window;
        window.dialogs.reloadAnswer = true;
        change(window.archive, Change::ReplacedByRename);

        run(window, Command::SaveAs, window.out.path(), window.other);
        QCOMPARE(window.dialogs.reloadQuestions, QStringList{qPath(window.archive)});
        // The reload comes after the command has returned, so the event loop has to run before the
        // archive matches the disk again.
        QTRY_VERIFY(window.form.archive().unchangedOnDisk());
        // The index is looked up afresh, as one taken before the reload would belong to the old
        // contents of the tree.
        QCOMPARE(window.form.treeView()->currentIndex(), window.nodeIndex({"data"}));
        QCOMPARE(window.selectedRows(), QList<int>{0});

        // Cleared so that the next check sees the second run's questions alone. That run succeeds
        // and writes ALPHA, the replaced file's bytes, where the first archive held alpha.
        window.dialogs.reloadQuestions.clear();
        run(window, Command::SaveAs, window.out.path(), window.other);
        QCOMPARE(window.dialogs.reloadQuestions, QStringList());
        QCOMPARE(readFile(window.out / "a.txt"), "ALPHA");
    }

    // F5 reads the archive again from its path, back at the folder and the
    // rows selected in it as far as they are still there.
    void reloadKeepsTheFolderAndTheSelection_data() {
        QTest::addColumn<std::vector<StoredFile>>("after");
        QTest::addColumn<QStringList>("node");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QList<int>>("selected");
        QTest::newRow("as it was")
            << Files << QStringList{"data"} << QStringList{"a.txt", "b.txt"} << QList<int>{0, 1};
        // Rows 0 and 1, a.txt and b.txt, are selected before the reload. Afterwards row 0 is
        // new.txt and a.txt is gone, so just b.txt in row 1 stays selected; keeping row numbers
        // would wrongly give 0 and 1.
        QTest::newRow("entries added and gone")
            << std::vector<StoredFile>{{"\\data\\new.txt", "n"},
                                       {"\\data\\b.txt", "bravo!"},
                                       {"\\data\\c.txt", "c"}}
            << QStringList{"data"} << QStringList{"new.txt", "b.txt", "c.txt"} << QList<int>{1};
        // With data gone the window falls back to the top level, the empty path, and top.txt is
        // not selected in place of the lost rows.
        QTest::newRow("folder gone") << std::vector<StoredFile>{{"\\top.txt", "top"}}
                                     << QStringList{} << QStringList{"top.txt"} << QList<int>{};
    }

    void reloadKeepsTheFolderAndTheSelection() {
        QFETCH(std::vector<StoredFile>, after);
        QFETCH(QStringList, node);
        QFETCH(QStringList, rows);
        QFETCH(QList<int>, selected);
        ChangedWindow window;
        // Adds b.txt to the a.txt already selected by the fixture, so both rows are there to be
        // restored.
        window.ctrlClickRows({1});
        QCOMPARE(window.selectedRows(), (QList<int>{0, 1}));
        writeFile(window.archive.string() + ".new", bundleWithFiles(after));
        fs::rename(window.archive.string() + ".new", window.archive);
        // The F5 shortcut fires only in an active window, so the test waits for that before
        // pressing the key.
        QApplication::setActiveWindow(&window.form);
        QVERIFY(QTest::qWaitForWindowActive(&window.form));

        QTest::keyClick(&window.form, Qt::Key_F5);
        QCOMPARE(window.dialogs.errors, QStringList());
        QVERIFY(window.form.archive().unchangedOnDisk());
        // Comparing the whole selection also shows that no second node stayed selected in the
        // tree.
        QCOMPARE(window.form.treeView()->selectionModel()->selectedIndexes(),
                 QModelIndexList{window.nodeIndex(node)});
        QCOMPARE(names(window), rows);
        QCOMPARE(window.selectedRows(), selected);
    }

    // A reload that fails, the archive gone, keeps the archive that was
    // read, still refusing to read it.
    void reloadOfARemovedArchiveKeepsTheWindow() {
        ChangedWindow window;
        change(window.archive, Change::Removed);
        window.form.miReload1Click();
        QCOMPARE(window.dialogs.errors,
                 QStringList{QStringLiteral("Cannot open file %1.\nNo such file or directory.")
                                 .arg(shownPath(window.archive))});
        // The failed reload must not close or empty the window: the entries read earlier are still
        // listed and selected.
        QVERIFY(window.form.archive().isOpen());
        QCOMPARE(names(window), (QStringList{"a.txt", "b.txt"}));
        QCOMPARE(window.selectedRows(), QList<int>{0});
        // The failed reload must not make the old archive count as current, so Save As still asks
        // to reload.
        run(window, Command::SaveAs, window.out.path(), window.other);
        QCOMPARE(window.dialogs.reloadQuestions, QStringList{qPath(window.archive)});
    }
};

TARNVIK_WINDOW_TEST_MAIN(ChangedArchiveTest)

#include "ChangedArchiveTest.moc"
