/*
 * Drives an archive window through replacing one entry by a file from the disk, then reads the
 * archive back and checks it against what the window shows. Tests that need an archive build a
 * ReplaceWindow, which writes a new one into a temporary folder, opens it and selects a row.
 * Answers and hooks are set on its scripted `dialogs` before the menu action is triggered, because
 * the replacement has run by the time `trigger()` returns; the questions and errors recorded there
 * are compared afterwards. The last two tests call the real QtDialogProvider instead and need no
 * archive.
 */
#include "AsNobody.h"
#include "DialogScript.h"
#include "EntryListModel.h"
#include "EntryText.h"
#include "EntryTreeModel.h"
#include "QtDialogProvider.h"
#include "QtPath.h"
#include "ReplaceDialog.h"
#include "WindowFixture.h"
#include "WindowTestMain.h"
#include "fixture/ArchiveImages.h"
#include "fixture/FolderEntries.h"
#include "fixture/TempDir.h"

#include <QAction>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <QTreeView>
#include <sys/stat.h>

using namespace tarnvik;
using namespace tarnvik::fixture;
using namespace tarnvik::ui;
using namespace tarnvik::ui::test;
namespace fs = std::filesystem;

namespace {

// The folder `data` holds both a folder, `levels`, and a file, `tone.wav`, so its list has a row
// of each kind. The contents are 5, 4 and 6 bytes long and the replacement text is 30, so a
// replacement changes the entry's size whichever one is picked.
const std::vector<StoredFile> SampleFiles = {
    {"\\readme.txt", "hello"}, {"\\data\\levels\\l01.bmp", "abcd"}, {"\\data\\tone.wav", "xyz123"}};

// The bytes of the entry at `path` in the archive, read as the window reads it.
std::string entryBytes(const fs::path& archive, int filterIndex, const QString& path) {
    // A new Archive is loaded from the path at each call, so the result comes from the file on the
    // disk and not from what the window holds. Filter index 1 is loaded as a bundle, any other
    // value as a data file.
    Archive read;
    if (filterIndex == 1)
        read.LoadBundle(archive.string());
    else
        read.LoadDataFile(archive.string());
    const EntryTree& tree = read.tree();
    for (NodeId id = 0; id < tree.size(); ++id) {
        if (tree.kind(id) != ekFile || entryPath(tree, id) != path)
            continue;
        // Only a file node with the wanted path gets this far, so the location is not dereferenced
        // for a folder.
        const TEntryLocation& location = *tree.location(id);
        std::string bytes(location.Size, '\0');
        // The string is cut to the count `readEntry` returns. A short read thus gives a shorter
        // string and fails the comparison, instead of passing on the zero bytes it was filled
        // with.
        bytes.resize(read.readEntry(location, 0, bytes.size(), bytes.data()));
        return bytes;
    }
    // A missing entry gives a text that none of the test contents equals, so a comparison fails
    // with a readable message.
    return "<no such entry>";
}

// A window on an archive of the sample files, one entry of which is to be
// replaced by a file beside it, and the list showing that entry's folder
// with its row selected.
struct ReplaceWindow : WindowFixture {
    // The order matters: the archive must exist before it is opened, `before` must be read while
    // nothing has been replaced, and the folder must be selected first because `rowIndex()`
    // searches the list of the folder shown. The parameters have been moved from, so the body uses
    // the members.
    ReplaceWindow(int kind, QStringList node, QString name)
        : filterIndex(kind), folder(std::move(node)), row(std::move(name)) {
        archive = archiveFile(dir.path(), filterIndex == 1 ? "BUNDLE.000" : "X.DAT",
                              filterIndex == 1 ? bundleWithFiles(SampleFiles)
                                               : dataFileWithFiles(flatFiles()));
        before = readFile(archive);
        writeFile(replacement, "new bytes, longer than the old");
        open(archive, filterIndex);
        selectNode(folder);
        clickRow(rowIndex());
    }
    // Names for a data file carry no folder and no leading backslash. Tests with filter index 2
    // therefore pass an empty folder list, and the entries lie directly under the root.
    static std::vector<StoredFile> flatFiles() {
        return {{"readme.txt", "hello"}, {"tone.wav", "xyz123"}};
    }
    // Searches by name at each call instead of keeping a number, so it can be used again after a
    // replacement, when the list may have been filled anew. Gives -1 if the folder shown has no
    // such row.
    int rowIndex() const {
        return static_cast<int>(listColumn(EntryListModel::NameColumn).indexOf(row));
    }
    // Builds the form that `entryBytes` compares with: folder {"data"} and row "tone.wav" give
    // "data/tone.wav", while an empty folder gives just "readme.txt", without a leading slash.
    QString entry() const { return (folder + QStringList{row}).join(QLatin1Char('/')); }
    QString description(int index) const {
        return form.listModel()->index(index, 0).data(Qt::AccessibleDescriptionRole).toString();
    }
    // The row's picture as the view paints it at 16 x 16.
    QImage picture(int index) const {
        // QIcon has no equality operator, so the icon is rendered to a QImage, which compares by
        // its pixels.
        return form.listModel()
            ->index(index, 0)
            .data(Qt::DecorationRole)
            .value<QIcon>()
            .pixmap(16, 16)
            .toImage();
    }
    // Sets both answers before the trigger: first the file to take, then where to write.
    // `cancelWriting` and `whileWriting` have to be set by the test before this call. A disabled
    // action ignores `trigger()`, in which case no question is recorded.
    void replaceByMenu(std::optional<ReplaceTarget> target) {
        dialogs.replacementAnswer = qPath(replacement);
        dialogs.replaceTarget = std::move(target);
        form.findChild<QAction*>("miReplace1")->trigger();
    }

    int filterIndex;
    QStringList folder;
    QString row;
    TempDir dir;
    fs::path archive;
    std::string before;
    // Initialised from `dir`, so it must stay declared after it. The constructor body writes the
    // file itself, which makes it part of the folder listings the tests compare.
    fs::path replacement = dir / "edited.bin";
};

// A file dragged from another program onto a point of the list.
void dropFile(QWidget& viewport, QPoint at, const QString& file) {
    // The events keep a pointer to this object, so it has to outlive all three of them.
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(file)});
    // Enter, move and drop are sent in the order a real drag has, and each must be accepted before
    // the next is sent. A failing QVERIFY returns from this function only; the calling test goes
    // on, with the failure recorded.
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(&viewport, &enter);
    QVERIFY(enter.isAccepted());
    QDragMoveEvent move(at, Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(&viewport, &move);
    QVERIFY(move.isAccepted());
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(&viewport, &drop);
    QVERIFY(drop.isAccepted());
    // Lets anything queued during the drop run before the caller looks at the result.
    QCoreApplication::processEvents();
}

} // namespace

// Qt Test runs each private slot as a test and feeds it the rows of the slot with the same name
// and `_data`. No state is kept between tests: each one builds its own window or dialog provider.
class ReplaceTest : public QObject {
    Q_OBJECT

private slots:
    // Column names and types must match the QFETCH lines of the test. The data file rows replace
    // the first entry when writing in place and the last one when writing a copy, so the neighbour
    // checked lies once behind and once before the replaced entry.
    void writesInPlaceOrIntoACopy_data() {
        QTest::addColumn<int>("filterIndex");
        QTest::addColumn<QStringList>("folder");
        QTest::addColumn<QString>("row");
        QTest::addColumn<bool>("inPlace");
        QTest::newRow("bundle in place") << 1 << QStringList{"data"} << "tone.wav" << true;
        QTest::newRow("bundle into a copy") << 1 << QStringList{"data"} << "tone.wav" << false;
        QTest::newRow("data file in place") << 2 << QStringList{} << "readme.txt" << true;
        QTest::newRow("data file into a copy") << 2 << QStringList{} << "tone.wav" << false;
    }

    // The archive written has the file's bytes in the entry and the others
    // as they were; the window shows it where the user was, the entry
    // marked as replaced.
    void writesInPlaceOrIntoACopy() {
        QFETCH(int, filterIndex);
        QFETCH(QStringList, folder);
        QFETCH(QString, row);
        QFETCH(bool, inPlace);
        ReplaceWindow window(filterIndex, folder, row);
        const fs::path copy = window.dir / "copy.bin";
        window.replaceByMenu(ReplaceTarget{inPlace, inPlace ? QString() : qPath(copy)});
        // Errors are compared first, so that a refused replacement shows its own message instead
        // of a later mismatch.
        QCOMPARE(window.dialogs.errors, QStringList());
        QCOMPARE(window.dialogs.replacementEntries, QStringList{row});
        QCOMPARE(window.dialogs.replaceConfirmations.size(), std::size_t{1});
        const ReplaceQuestion& question = window.dialogs.replaceConfirmations.front();
        QCOMPARE(question.entryName, row);
        QCOMPARE(question.archivePath, qPath(window.archive));
        QCOMPARE(question.filePath, qPath(window.replacement));
        // The suffix is added to the whole file name, as in `BUNDLE.000.orig`. The question names
        // this backup in the copy rows too, although no backup is then made.
        QCOMPARE(question.backupPath, qPath(window.archive) + ".orig");

        const fs::path written = inPlace ? window.archive : copy;
        QCOMPARE(entryBytes(written, filterIndex, window.entry()),
                 std::string("new bytes, longer than the old"));
        // Compares two truth values. Where `tone.wav` was replaced, `readme.txt` must still read
        // "hello" and both sides are true; in the row "data file in place" `readme.txt` is itself
        // the replaced entry and both are false.
        QCOMPARE(entryBytes(written, filterIndex, "readme.txt") == "hello", row != "readme.txt");
        // In place, the old bytes must survive in the backup. With a copy, the archive itself must
        // be unchanged and no backup may appear.
        if (inPlace) {
            QCOMPARE(readFile(window.dir / (window.archive.filename().string() + ".orig")),
                     window.before);
        } else {
            QCOMPARE(readFile(window.archive), window.before);
            QVERIFY(!fs::exists(window.dir / (window.archive.filename().string() + ".orig")));
        }
        // After writing a copy the window has moved on to that copy; it does not stay with the
        // archive it had open.
        QCOMPARE(window.form.archivePath(), qPath(written));
        QCOMPARE(window.form.treeView()->currentIndex(), window.nodeIndex(folder));
        QCOMPARE(window.selectedRows(), QList<int>{window.rowIndex()});
        // Every row is checked, not just the replaced one: the description must be missing
        // elsewhere, and the picture must equal the replaced row's picture for that row alone.
        for (int index = 0; index < window.form.listModel()->rowCount(); ++index) {
            QCOMPARE(window.description(index),
                     index == window.rowIndex() ? QStringLiteral("replaced") : QString());
            QCOMPARE(window.picture(index) == window.picture(window.rowIndex()),
                     index == window.rowIndex());
        }
        // The node id leads from the list's row to the same entry in the tree, which must carry
        // the same mark. The root has to answer with an invalid QVariant, so the mark does not
        // spread upwards.
        const NodeId entry = window.form.listModel()->node(window.rowIndex());
        QCOMPARE(window.form.treeModel()->indexOf(entry).data(Qt::AccessibleDescriptionRole),
                 QVariant(QStringLiteral("replaced")));
        QCOMPARE(window.form.treeModel()->rootIndex().data(Qt::AccessibleDescriptionRole),
                 QVariant());
        // Whatever raised the busy depth during the replacement must have lowered it again by now.
        QCOMPARE(window.form.busyDepth(), 0);
    }

    // A second replacement keeps the first backup, the archive as it first
    // was, and both entries stay marked until another archive is opened.
    void aSecondReplacementKeepsTheFirstBackupAndMarks() {
        ReplaceWindow window(1, {"data"}, "tone.wav");
        window.replaceByMenu(ReplaceTarget{true, {}});
        // Read between the two replacements, since this state is what the second backup has to
        // hold.
        const std::string afterFirst = readFile(window.archive);
        // `readme.txt` lies in the root, so the root is selected before its row is looked up.
        // `rowIndex()` would search for `tone.wav` and is no use here.
        window.selectNode({});
        window.clickRow(
            static_cast<int>(window.listColumn(EntryListModel::NameColumn).indexOf("readme.txt")));
        window.replaceByMenu(ReplaceTarget{true, {}});
        QCOMPARE(window.dialogs.errors, QStringList());
        // `back()` is the second question. `BUNDLE.000.orig` is taken by the first backup, so the
        // next name is `BUNDLE.000.orig.2`.
        QCOMPARE(window.dialogs.replaceConfirmations.back().backupPath,
                 qPath(window.archive) + ".orig.2");
        QCOMPARE(readFile(window.dir / "BUNDLE.000.orig"), window.before);
        QCOMPARE(readFile(window.dir / "BUNDLE.000.orig.2"), afterFirst);
        QCOMPARE(window.form.replacedEntries().size(), std::size_t{2});

        // Even the backup of the same archive counts as another archive and clears the marks.
        window.open(window.dir / "BUNDLE.000.orig", 1);
        QVERIFY(window.form.replacedEntries().empty());
    }

    // The tree's open folders stay open, closed ones closed, in the archive
    // written as in the one read.
    void theTreesOpenFoldersStayOpen() {
        ReplaceWindow window(1, {"data"}, "tone.wav");
        QTreeView& tree = *window.form.treeView();
        tree.expand(window.nodeIndex({"data"}));
        // Looks up each folder's index anew at every call, as indexes taken before a replacement
        // may no longer be valid after it. The folders come in a fixed order, so the lists compare
        // directly: the root gives "/", the next "/data".
        const auto expanded = [&] {
            QStringList open;
            for (const QStringList& folder :
                 {QStringList{}, QStringList{"data"}, QStringList{"data", "levels"}})
                if (tree.isExpanded(window.nodeIndex(folder)))
                    open << "/" + folder.join('/');
            return open;
        };
        // `levels` stays closed on purpose: its absence here and after the replacement covers the
        // closed folders.
        QCOMPARE(expanded(), (QStringList{"/", "/data"}));

        window.replaceByMenu(ReplaceTarget{true, {}});
        QCOMPARE(window.dialogs.errors, QStringList());
        QCOMPARE(entryBytes(window.archive, 1, "data/tone.wav"),
                 std::string("new bytes, longer than the old"));
        QCOMPARE(expanded(), (QStringList{"/", "/data"}));
        QCOMPARE(tree.currentIndex(), window.nodeIndex({"data"}));
    }

    void cancelLeavesTheArchiveAsItWas() {
        ReplaceWindow window(1, {"data"}, "tone.wav");
        // Taken after the window has written its files, so anything extra found later comes from
        // the replacement.
        const FolderEntries files = entriesIn(window.dir.path());
        window.dialogs.cancelWriting = true;
        window.replaceByMenu(ReplaceTarget{true, {}});
        QCOMPARE(window.dialogs.errors, QStringList());
        // Shows that writing had begun when it was cancelled. Without this check the test would
        // also pass if the replacement had stopped earlier.
        QCOMPARE(window.dialogs.writtenArchives, QStringList{qPath(window.archive)});
        // Neither a backup nor a partly written file may be left in the folder.
        QCOMPARE(entriesIn(window.dir.path()), files);
        QVERIFY(window.form.replacedEntries().empty());
    }

    // A window closed while the archive is written (by a signal) lets the
    // new archive go; a second replacement asked for meanwhile is not made.
    void whatHappensWhileWritingIsNotPublished_data() {
        QTest::addColumn<bool>("close");
        QTest::newRow("window closed") << true;
        QTest::newRow("a second replacement") << false;
    }

    void whatHappensWhileWritingIsNotPublished() {
        QFETCH(bool, close);
        ReplaceWindow window(1, {"data"}, "tone.wav");
        const FolderEntries files = entriesIn(window.dir.path());
        // Runs from within `replaceByMenu`, while the first replacement is still under way, so the
        // second branch triggers the same action again from inside its own handling.
        window.dialogs.whileWriting = [&] {
            if (close)
                window.form.close();
            else
                window.form.findChild<QAction*>("miReplace1")->trigger();
        };
        window.replaceByMenu(ReplaceTarget{true, {}});
        QCOMPARE(window.dialogs.errors, QStringList());
        // One entry asked about and one confirmation, in both rows: the nested request must end
        // before it reaches any dialog.
        QCOMPARE(window.dialogs.replacementEntries, QStringList{"tone.wav"});
        QCOMPARE(window.dialogs.replaceConfirmations.size(), std::size_t{1});
        if (close)
            QCOMPARE(entriesIn(window.dir.path()), files);
        else
            QCOMPARE(entryBytes(window.archive, 1, "data/tone.wav"),
                     std::string("new bytes, longer than the old"));
    }

    // `fault` is the key the test uses to choose its preparation, and `reason` is a part of the
    // message expected. The reasons for "file gone" and "folder" are the system's own wording for
    // a missing file and a denied access.
    void refusalsLeaveEverythingAsItWas_data() {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("reason");
        QTest::newRow("read-only archive") << "read-only"
                                           << "is read-only; write the new "
                                              "archive into a copy instead";
        QTest::newRow("archive changed since") << "changed"
                                               << "has changed on the disk";
        QTest::newRow("copy is the archive") << "copy is archive"
                                             << "is the archive itself";
        QTest::newRow("file gone") << "file gone"
                                   << "No such file or directory";
        QTest::newRow("folder not writable") << "folder"
                                             << "Permission denied";
        QTest::newRow("other names") << "hard link"
                                     << "has 2 names (hard links)";
    }

    void refusalsLeaveEverythingAsItWas() {
        QFETCH(QString, fault);
        QFETCH(QString, reason);
        ReplaceWindow window(1, {"data"}, "tone.wav");
        // In place is the common case; only "copy is archive" puts another target here.
        ReplaceTarget target{true, {}};
        // Each fault is brought about after the window has opened the archive, so the refusal has
        // to come from the replacement and not from opening.
        if (fault == "read-only")
            fs::permissions(window.archive, fs::perms::owner_write, fs::perm_options::remove);
        if (fault == "changed")
            writeFile(window.archive, bundleWithFiles({{"\\other.bin", "x"}}));
        if (fault == "copy is archive")
            target = {false, qPath(window.archive)};
        if (fault == "file gone")
            fs::remove(window.replacement);
        if (fault == "hard link")
            fs::create_hard_link(window.archive, window.dir / "other name");
        // Both snapshots are taken after the fault is prepared. For "changed" the bytes are thus
        // those of the new bundle, and for "hard link" the listing already includes the second
        // name.
        const std::string archiveBytes = readFile(window.archive);
        const FolderEntries files = entriesIn(window.dir.path());
        // Nobody may look into the folder, and write nothing there.
        if (fault == "folder")
            fs::permissions(window.dir.path(), fs::perms::others_read | fs::perms::others_exec,
                            fs::perm_options::add);
        {
            // Lives in a block of its own, so that it is gone before the archive and the folder
            // are read again below.
            AsNobody nobody(fault == "folder");
            // Asked for every row, not just for "folder". Where permission bits have no effect, as
            // for root, the refusal expected would not come, so the row is skipped.
            if (!nobody.bitsHold())
                QSKIP("permission bits do not hold here");
            window.replaceByMenu(target);
        }
        // Exactly one message is expected, and it is checked in three parts: an opening line
        // naming entry and archive, the reason, and a closing line about the archive.
        QCOMPARE(window.dialogs.errors.size(), 1);
        const QString error = window.dialogs.errors.front();
        QVERIFY2(
            error.startsWith("Cannot replace tone.wav in " + shownPath(window.archive) + ".\n"),
            qPrintable(error));
        QVERIFY2(error.contains(reason), qPrintable(error));
        QVERIFY2(error.endsWith("\nThe archive is as it was."), qPrintable(error));
        QCOMPARE(readFile(window.archive), archiveBytes);
        QCOMPARE(entriesIn(window.dir.path()), files);
        QVERIFY(window.form.replacedEntries().empty());
    }

    // File > Replace... stands for exactly one file: the one chosen in the
    // tree or the one row selected in the list.
    void theMenuItemWantsOneFile() {
        ReplaceWindow window(2, {}, "tone.wav");
        // The action follows the selection: one row enables it, nothing selected at the root
        // disables it, a file chosen in the tree enables it again and two rows disable it.
        auto* item = window.form.findChild<QAction*>("miReplace1");
        QVERIFY(item->isEnabled());
        window.form.listSelection()->clearSelection();
        QVERIFY(!item->isEnabled());
        window.selectNode({"readme.txt"});
        QVERIFY(item->isEnabled());
        window.selectNode({});
        window.ctrlClickRows({0, 1});
        QVERIFY(!item->isEnabled());
        window.form.listSelection()->clearSelection();
        window.ctrlClickRows({static_cast<int>(
            window.listColumn(EntryListModel::NameColumn).indexOf("readme.txt"))});
        // No answer stands for a file dialog the user left without choosing. The entry has been
        // asked about by then, but the confirmation must not follow.
        window.dialogs.replacementAnswer.reset();
        item->trigger();
        QCOMPARE(window.dialogs.replacementEntries, QStringList{"readme.txt"});
        QVERIFY(window.dialogs.replaceConfirmations.empty());
    }

    void theRowMenuReplacesItsRow() {
        ReplaceWindow window(1, {"data"}, "tone.wav");
        // With nothing selected, the entry can only come from the index the menu is built for.
        window.form.listSelection()->clearSelection();
        const std::unique_ptr<QMenu> menu =
            window.form.listRowMenu(window.form.listModel()->index(window.rowIndex(), 0));
        window.dialogs.replacementAnswer = qPath(window.replacement);
        window.dialogs.replaceTarget = ReplaceTarget{true, {}};
        // The action is found by its text, with the ampersand of its shortcut letter. If none
        // matched, nothing would be triggered and the comparison of entries below would fail.
        for (QAction* action : menu->actions())
            if (action->text() == "Rep&lace...")
                action->trigger();
        QCOMPARE(window.dialogs.replacementEntries, QStringList{"tone.wav"});
        QCOMPARE(entryBytes(window.archive, 1, "data/tone.wav"),
                 std::string("new bytes, longer than the old"));
    }

    // A file dropped on a file row asks about that entry; dropped on a
    // folder row it opens as an archive, as anywhere else on the window.
    void aFileDroppedOnARow_data() {
        QTest::addColumn<QString>("row");
        QTest::newRow("file row") << "tone.wav";
        QTest::newRow("folder row") << "levels";
    }

    void aFileDroppedOnARow() {
        QFETCH(QString, row);
        ReplaceWindow window(1, {"data"}, "tone.wav");
        // A valid bundle serves both rows: it can be taken as plain replacement bytes and can also
        // be opened as an archive.
        const fs::path other =
            archiveFile(window.dir.path(), "BUNDLE.001", bundleWithFiles({{"\\other.bin", "x"}}));
        QTableView* view = window.form.reportView();
        const int index =
            static_cast<int>(window.listColumn(EntryListModel::NameColumn).indexOf(row));
        // `visualRect` gives viewport coordinates, the ones `dropFile` needs because it sends its
        // events to the viewport.
        dropFile(*view->viewport(),
                 view->visualRect(window.form.listModel()->index(index, 0)).center(), qPath(other));
        if (row == "tone.wav") {
            // The file is already known from the drop, so the confirmation names it directly. This
            // test sets no target, and the archive must be left unchanged.
            QCOMPARE(window.dialogs.replaceConfirmations.size(), std::size_t{1});
            QCOMPARE(window.dialogs.replaceConfirmations.front().entryName, row);
            QCOMPARE(window.dialogs.replaceConfirmations.front().filePath, qPath(other));
            QCOMPARE(readFile(window.archive), window.before);
        } else {
            QVERIFY(window.dialogs.replaceConfirmations.empty());
            QCOMPARE(window.form.archivePath(), qPath(other));
        }
    }

    // The real dialog: the question, in place by default with the backup
    // named, or a copy chosen with the save dialog next.
    void theDialogAsksAndOffersACopy_data() {
        QTest::addColumn<bool>("inPlace");
        QTest::newRow("in place") << true;
        QTest::newRow("into a copy") << false;
    }

    void theDialogAsksAndOffersACopy() {
        QFETCH(bool, inPlace);
        TempDir dir;
        const QString copy = qPath(dir / "copy.000");
        const ReplaceQuestion question{"tone.wav", "/games/BUNDLE.000", "/home/me/tone.wav",
                                       "/games/BUNDLE.000.orig"};
        // Filled in while the dialog is open and compared after `confirmReplace` has returned,
        // when the dialog may be gone.
        QString text;
        QString inPlaceText;
        bool inPlaceAtStart = false;
        DialogScript script;
        // The steps are queued before `confirmReplace` is called, because that call returns only
        // once its dialogs are answered. A failing QVERIFY inside a step leaves the step, not the
        // test.
        script.then([&](QWidget& widget) {
            auto* dialog = qobject_cast<ReplaceDialog*>(&widget);
            QVERIFY2(dialog, widget.metaObject()->className());
            // The text of all labels is joined, so a further label with text would make the
            // comparison below fail.
            for (const QLabel* label : dialog->findChildren<QLabel*>())
                text += label->text();
            auto* here = dialog->findChild<QRadioButton*>("InPlace");
            inPlaceText = here->text();
            inPlaceAtStart = here->isChecked();
            // For "in place" no button is clicked, so Return accepts the default.
            if (!inPlace)
                QTest::mouseClick(dialog->findChild<QRadioButton*>("IntoCopy"), Qt::LeftButton);
            QTest::keyClick(dialog, Qt::Key_Return);
        });
        if (!inPlace)
            script.then([&](QWidget& widget) {
                auto* dialog = qobject_cast<QFileDialog*>(&widget);
                QVERIFY2(dialog, widget.metaObject()->className());
                // `fileNameEdit` is the name field of Qt's own file dialog, which a native dialog
                // would not have. It must start with the archive's file name, here `BUNDLE.000`,
                // before the test puts in the full path of the copy.
                auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
                QCOMPARE(name->text(), QStringLiteral("BUNDLE.000"));
                name->setText(copy);
                QTest::keyClick(name, Qt::Key_Return);
            });
        QtDialogProvider dialogs;
        const std::optional<ReplaceTarget> target = dialogs.confirmReplace(nullptr, question);
        // Checked before the answers, since a step that went wrong would explain any mismatch
        // after it.
        QCOMPARE(script.faults(), QStringList());
        // Paths are shown as the system writes them.
        QCOMPARE(text, QDir::toNativeSeparators(QStringLiteral("Replace tone.wav in "
                                                               "/games/BUNDLE.000 with "
                                                               "/home/me/tone.wav?")));
        QCOMPARE(inPlaceText, QDir::toNativeSeparators(QStringLiteral(
                                  "In &place, keeping a backup at /games/BUNDLE.000.orig")));
        QVERIFY(inPlaceAtStart);
        QVERIFY(target);
        QCOMPARE(target->inPlace, inPlace);
        QCOMPARE(target->copyPath, inPlace ? QString() : copy);
    }

    // The real progress shows at once and holds the window still while the
    // archive it shows is written; Cancel is the user's.
    void theWritingProgressHoldsTheWindowAtOnce() {
        // A bare widget is enough as the parent; the progress dialog is then found among its
        // children by object name.
        QWidget window;
        window.show();
        QtDialogProvider dialogs;
        const std::unique_ptr<WriteProgress> progress =
            dialogs.beginWriting(&window, "/games/BUNDLE.000");
        QProgressDialog* shown = window.findChild<QProgressDialog*>("WritingProgress");
        QVERIFY(shown);
        // QTRY_VERIFY runs the event loop while it waits, which lets the dialog be shown.
        QTRY_VERIFY(shown->isVisible());
        QCOMPARE(shown->windowModality(), Qt::WindowModal);
        QCOMPARE(shown->labelText(),
                 QDir::toNativeSeparators(QStringLiteral("Writing /games/BUNDLE.000...")));
        // Asked before and after Escape, so the later true must come from the key and not from the
        // starting state.
        QVERIFY(!progress->canceled());
        QTest::keyClick(shown, Qt::Key_Escape);
        QVERIFY(progress->canceled());
    }
};

// The `.moc` file is included at the end because the class with Q_OBJECT is declared in this
// source file and not in a header.
TARNVIK_WINDOW_TEST_MAIN(ReplaceTest)
#include "ReplaceTest.moc"
