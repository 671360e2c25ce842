/*
 * Extracts archive entries through the window's menus and by dragging rows out, then compares the
 * files on disk and the messages shown with what is expected. ExtractWindow opens an archive made
 * from a list of stored files and prepares the answer of the folder dialog. The dialogs object
 * stands in for the user: a test sets its answers before starting an extraction and afterwards
 * reads the questions and messages it recorded. The function listing turns a folder into sorted
 * lines, so one comparison covers names, nesting and contents, and also shows files that should
 * not be there.
 */
#include "AsNobody.h"
#include "EntryListModel.h"
#include "QtPath.h"
#include "WindowFixture.h"
#include "WindowTestMain.h"
#include "fixture/ArchiveImages.h"
#include "fixture/TempDir.h"

#include <QAction>
#include <QMenu>
#include <QMimeData>
#include <QTest>
#include <QTreeView>
#include <memory>

using namespace tarnvik;
using namespace tarnvik::fixture;
using namespace tarnvik::ui;
using namespace tarnvik::ui::test;
namespace fs = std::filesystem;

namespace {

// Everything below `root`, sorted, links not followed: "path/" for a folder,
// "path=bytes" for a file.
QStringList listing(const fs::path& root) {
    QStringList lines;
    // A missing root gives the same empty list as an empty folder; a test that must tell them
    // apart asks fs::exists itself.
    if (!fs::exists(root))
        return lines;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        const QString path =
            QString::fromStdString(entry.path().lexically_relative(root).generic_string());
        // For a directory entry is_directory follows links, so the second test keeps a link to a
        // folder from being listed as a folder.
        lines << (entry.is_directory() && !entry.is_symlink()
                      ? path + "/"
                      : path + "=" + QString::fromStdString(readFile(entry.path())));
    }
    // The iterator promises no order, so without sorting the comparisons would depend on the file
    // system.
    lines.sort();
    return lines;
}

// Stored paths use backslashes and start with one. NestedOnDisk is the listing after all three
// files are extracted, with a line of its own for each folder.
const std::vector<StoredFile> Nested = {{"\\dir\\a", "A"}, {"\\dir\\sub\\b", "B"}, {"\\top", "T"}};
const QStringList NestedOnDisk = {"dir/", "dir/a=A", "dir/sub/", "dir/sub/b=B", "top=T"};

// A window showing a Bundle, and an output folder the folder dialog picks.
struct ExtractWindow : WindowFixture {
    // The members are ready before this body runs, so both the archive's folder and the path out
    // can be used here.
    explicit ExtractWindow(const std::vector<StoredFile>& files) {
        open(archiveFile(archiveDir.path(), "BUNDLE.000", bundleWithFiles(files)), 1);
        dialogs.folderAnswer = QString::fromStdString(out.string());
    }
    // The tree node's context menu, and its Extract... chosen.
    void extractFromMenu(const QStringList& node) {
        // The caller owns the menu, and it has to live until the triggered item has done its work.
        const std::unique_ptr<QMenu> menu = form.treeNodeMenu(nodeIndex(node));
        const QList<QAction*> items = menu->actions();
        // A failed comparison leaves only this helper; the test goes on, though it is marked as
        // failed.
        QCOMPARE(items.front()->text(), QStringLiteral("&Extract..."));
        items.front()->trigger();
    }
    // Looks at the information messages first and falls back to the first warning, or to an empty
    // string when there is neither. Only the first message counts, so a test that extracts twice
    // must clear the list in between.
    QString summary() const {
        return dialogs.informations.isEmpty() ? dialogs.warnings.value(0)
                                              : dialogs.informations.front();
    }
    // Joins with forward slashes, as the replace questions and URLs have them; checks of summary
    // lines convert to native separators first.
    QString outPath(const QString& below) const {
        return QString::fromStdString(out.string()) + "/" + below;
    }

    TempDir archiveDir;
    TempDir outer;
    // Must stay declared after outer, which its initializer reads. The folder is only named here,
    // not created, and the level above it lets a test see whether anything was written outside.
    fs::path out = outer / "out";
};

} // namespace

class ExtractTest : public QObject {
    Q_OBJECT

private slots:
    void fileMenuExtractsTheSelectedNode_data() {
        QTest::addColumn<QStringList>("node");
        QTest::addColumn<QStringList>("onDisk");
        QTest::addColumn<int>("files");
        QTest::newRow("whole archive from the root") << QStringList() << NestedOnDisk << 3;
        QTest::newRow("a folder with its folders")
            << QStringList{"dir"} << QStringList{"dir/", "dir/a=A", "dir/sub/", "dir/sub/b=B"} << 2;
        // The chosen folder itself becomes the top level: sub lands directly in the output folder,
        // without dir above it.
        QTest::newRow("a folder deeper down")
            << QStringList{"dir", "sub"} << QStringList{"sub/", "sub/b=B"} << 1;
    }

    void fileMenuExtractsTheSelectedNode() {
        QFETCH(QStringList, node);
        QFETCH(QStringList, onDisk);
        QFETCH(int, files);
        ExtractWindow window(Nested);
        window.selectNode(node);
        window.form.miExtract1Click();
        QCOMPARE(listing(window.out), onDisk);
        QCOMPARE(window.dialogs.errors, QStringList());
        // Comparing with a list of one also proves that a single message was shown. One file reads
        // "1 file", three read "3 files".
        QCOMPARE(window.dialogs.informations,
                 QStringList{QStringLiteral("Extracted to %1:\n%2 written, 0 renamed, 0 skipped, "
                                            "0 failed.")
                                 .arg(QString::fromStdString(window.out.string()))
                                 .arg(files == 1 ? "1 file" : QString::number(files) + " files")});
        QCOMPARE(window.dialogs.progressFiles, files);
        // The depth must be back at 0 once the extraction has returned.
        QCOMPARE(window.form.busyDepth(), 0);
    }

    void treeContextMenuExtractsItsNode() {
        ExtractWindow window(Nested);
        window.selectNode({"dir", "sub"});
        // The tree's selection is on sub while the menu belongs to the root, so a full extraction
        // shows that the menu's node decides.
        window.extractFromMenu({});
        QCOMPARE(listing(window.out), NestedOnDisk);
        // The same sub now comes out a second time, at the top level beside dir, so no existing
        // file is in the way.
        window.extractFromMenu({"dir", "sub"});
        QCOMPARE(window.dialogs.folderQuestions, 2);
        QCOMPARE(listing(window.out), (QStringList{"dir/", "dir/a=A", "dir/sub/", "dir/sub/b=B",
                                                   "sub/", "sub/b=B", "top=T"}));
    }

    // The selected rows when the menu's row is among them, else that row alone.
    void listContextMenuExtractsTheRows() {
        ExtractWindow window(Nested);
        window.selectNode({"dir"});
        // Row 0 is the file a and becomes the whole selection; row 1 is the folder sub.
        window.ctrlClickRows({0});
        // The item is found by its text, so its place in the row menu does not matter.
        const auto extractRow = [&](int row) {
            const std::unique_ptr<QMenu> menu =
                window.form.listRowMenu(window.form.listModel()->index(row, 0));
            for (QAction* item : menu->actions())
                if (item->text() == QStringLiteral("&Extract..."))
                    item->trigger();
        };
        // Row 1 is not in the selection, so sub comes out alone and a, though selected, stays
        // behind.
        extractRow(1);
        QCOMPARE(listing(window.out), (QStringList{"sub/", "sub/b=B"}));
        extractRow(0);
        QCOMPARE(listing(window.out), (QStringList{"a=A", "sub/", "sub/b=B"}));
    }

    // The items are enabled as the archive opens and closes, not when File is
    // about to show: automation and screen readers use them unopened.
    void extractNeedsAnOpenArchive() {
        WindowFixture window;
        // Looks both actions up afresh on each call, so one lambda serves the states before,
        // during and after an open archive.
        const auto enabled = [&] {
            return QList{window.form.findChild<QAction*>("miExtract1")->isEnabled(),
                         window.form.findChild<QAction*>("miReplaceFromFolder1")->isEnabled()};
        };
        QCOMPARE(enabled(), (QList{false, false}));
        // Called directly, past the disabled menu item, the handler must still stop before asking
        // for a folder.
        window.form.miExtract1Click();
        QCOMPARE(window.dialogs.folderQuestions, 0);
        TempDir dir;
        window.open(archiveFile(dir.path(), "BUNDLE.000", bundleWithFiles(Nested)), 1);
        QCOMPARE(enabled(), (QList{true, true}));
        window.form.close();
        QCOMPARE(enabled(), (QList{false, false}));
    }

    void cancelledFolderDialogWritesNothing() {
        ExtractWindow window(Nested);
        // An answer without a value stands for a cancelled dialog.
        window.dialogs.folderAnswer.reset();
        window.form.miExtract1Click();
        QVERIFY(!fs::exists(window.out));
        // Joining the two lists checks at once that neither kind of message was shown.
        QCOMPARE(window.dialogs.informations + window.dialogs.warnings, QStringList());
    }

    // Names no file system takes as they are get the names the
    // command-line tool gives them, all inside the chosen folder, and the
    // summary says which.
    void hostileNamesGetSafeNamesAndAreReported() {
        // The folder ".." becomes %2E%2E and the slash in x/y becomes %2F, while 100% stays as it
        // is. That makes two renames among three files, the folder counting as one of them.
        ExtractWindow window({{"\\..\\evil", "E"}, {"\\x/y", "XY"}, {"\\100%", "P"}});
        window.form.miExtract1Click();
        QCOMPARE(listing(window.out),
                 (QStringList{"%2E%2E/", "%2E%2E/evil=E", "100%=P", "x%2Fy=XY"}));
        // Listing one level higher catches an escape: followed literally, the stored ".." would
        // put evil beside out.
        QCOMPARE(listing(window.outer.path()),
                 (QStringList{"out/", "out/%2E%2E/", "out/%2E%2E/evil=E", "out/100%=P",
                              "out/x%2Fy=XY"}));
        const QString summary = window.summary();
        QVERIFY2(summary.contains("3 files written, 2 renamed, 0 skipped, 0 failed."),
                 qPrintable(summary));
        for (const QString& line : {".. as " + QDir::toNativeSeparators(window.outPath("%2E%2E")),
                                    "x/y as " + QDir::toNativeSeparators(window.outPath("x%2Fy"))})
            QVERIFY2(summary.contains("\n" + line), qPrintable(summary));
    }

    void existingFilesAreAskedAbout() {
        ExtractWindow window(Nested);
        fs::create_directories(window.out / "dir");
        writeFile(window.out / "dir/a", "old a");
        writeFile(window.out / "top", "old top");
        // Answers are used in the order of the questions: dir/a is skipped and top replaced. The
        // file dir/sub/b does not exist yet, so it raises no question, which leaves two written
        // and one skipped.
        window.dialogs.replaceAnswers = {ReplaceAnswer::Skip, ReplaceAnswer::Replace};
        window.form.miExtract1Click();
        QCOMPARE(window.dialogs.replaceQuestions,
                 (QStringList{window.outPath("dir/a"), window.outPath("top")}));
        QCOMPARE(listing(window.out),
                 (QStringList{"dir/", "dir/a=old a", "dir/sub/", "dir/sub/b=B", "top=T"}));
        QVERIFY2(window.summary().contains("2 files written, 0 renamed, 1 skipped, 0 failed."),
                 qPrintable(window.summary()));
    }

    // Extracting a folder a second time: one answer for all its files.
    void skipAllAsksOnce() {
        ExtractWindow window(Nested);
        window.form.miExtract1Click();
        // Without this, summary() would return the message of the first extraction.
        window.dialogs.informations.clear();
        // With other contents than the archive's B, an overwrite of this file would show in the
        // listing.
        writeFile(window.out / "dir/sub/b", "old b");
        // The second answer must stay unused; if another question came, Replace would write a file
        // and spoil the counts.
        window.dialogs.replaceAnswers = {ReplaceAnswer::SkipAll, ReplaceAnswer::Replace};
        window.form.miExtract1Click();
        QCOMPARE(window.dialogs.replaceQuestions, QStringList{window.outPath("dir/a")});
        QCOMPARE(listing(window.out),
                 (QStringList{"dir/", "dir/a=A", "dir/sub/", "dir/sub/b=old b", "top=T"}));
        QVERIFY2(window.summary().contains("0 files written, 0 renamed, 3 skipped, 0 failed."),
                 qPrintable(window.summary()));
    }

    // The second of two files of one name was to be renamed, but the archive
    // ends before its bytes: the summary tells of the failure alone, not of a
    // rename that never reached the disk.
    void summaryOfATruncatedArchiveTellsOnlyWhatHappened() {
        std::string image = bundleWithFiles({{"\\dup\\same.txt", "A"}, {"\\dup\\same.txt", "BB"}});
        // Cutting the last byte leaves the second file incomplete and the first whole, so one file
        // is written and one fails.
        image.pop_back();
        WindowFixture window;
        TempDir dir;
        TempDir outer;
        window.open(archiveFile(dir.path(), "BUNDLE.000", image), 1);
        window.dialogs.folderAnswer = QString::fromStdString((outer / "out").string());
        window.form.miExtract1Click();
        // The first file survives, and no partial same~2.txt is left on disk.
        QCOMPARE(listing(outer / "out"), (QStringList{"dup/", "dup/same.txt=A"}));
        QCOMPARE(window.dialogs.informations, QStringList());
        QCOMPARE(
            window.dialogs.warnings,
            QStringList{QStringLiteral("Extracted to %1:\n1 file written, 0 renamed, 0 "
                                       "skipped, 1 failed.\n\nNot written:\n%2: The "
                                       "entry runs past the end of the archive")
                            .arg(QDir::toNativeSeparators(qPath(outer / "out")),
                                 QDir::toNativeSeparators(qPath(outer / "out/dup/same~2.txt")))});
    }

    void cancelInTheProgressStops() {
        ExtractWindow window(Nested);
        // The cancel comes after dir/a, so neither top nor even the folder dir/sub appears.
        window.dialogs.cancelAfterFiles = 1;
        window.form.miExtract1Click();
        QCOMPARE(listing(window.out), (QStringList{"dir/", "dir/a=A"}));
        QVERIFY2(window.summary().contains("1 file written") &&
                     window.summary().contains("Cancelled"),
                 qPrintable(window.summary()));
    }

    // Every failure is in the one summary, with the system's reason; the
    // list of them stays short enough to read.
    void failuresAreSummedUpOnce_data() {
        QTest::addColumn<int>("files");
        QTest::addColumn<int>("listed");
        QTest::newRow("a few") << 3 << 3;
        // Of 50 failures 20 are listed by name, and the closing line speaks of 30 more.
        QTest::newRow("many") << 50 << 20;
    }

    void failuresAreSummedUpOnce() {
        QFETCH(int, files);
        QFETCH(int, listed);
        std::vector<StoredFile> stored;
        for (int i = 0; i < files; ++i)
            stored.push_back({"\\f" + std::to_string(i), "x"});
        ExtractWindow window(stored);
        // Made in advance, so that its permissions can be set before the extraction finds it.
        fs::create_directory(window.out);
        // The folder above is opened to everyone, or the other user could not reach out at all and
        // the failure would have a different cause.
        fs::permissions(window.outer.path(), fs::perms::all);
        // Readable and open to everyone, the group root included, which the
        // user nobody keeps.
        fs::permissions(window.out, fs::perms::owner_read | fs::perms::owner_exec |
                                        fs::perms::group_read | fs::perms::group_exec |
                                        fs::perms::others_read | fs::perms::others_exec);
        {
            // Lives in a block of its own, so it is gone before the permissions are changed again
            // below.
            const AsNobody nobody(true);
            // Where the bits do not stop a write no failure can be provoked, so the test is
            // skipped rather than failed.
            if (!nobody.bitsHold())
                QSKIP("permission bits do not hold here");
            window.form.miExtract1Click();
        }
        fs::permissions(window.out, fs::perms::owner_all);
        QCOMPARE(listing(window.out), QStringList());
        QCOMPARE(window.dialogs.informations, QStringList());
        QCOMPARE(window.dialogs.warnings.size(), 1);
        const QString summary = window.dialogs.warnings.front();
        QVERIFY2(
            summary.contains(
                QStringLiteral("0 files written, 0 renamed, 0 skipped, %1 failed.").arg(files)),
            qPrintable(summary));
        QVERIFY2(summary.count(": Permission denied") == listed, qPrintable(summary));
        // The closing line appears only when something was left out: with three failures, "... and
        // 0 more" must not be there.
        QCOMPARE(summary.contains(QStringLiteral("... and %1 more").arg(files - listed)),
                 files > listed);
    }

    // Dragged rows become files in a folder that lives as long as the
    // window, folders with everything below them.
    void dragOutWritesFiles() {
        ExtractWindow window(Nested);
        window.selectNode();
        const EntryListModel& model = *window.form.listModel();
        QCOMPARE(window.listColumn(EntryListModel::NameColumn), (QStringList{"dir", "top"}));
        // Row 1 is passed twice, through columns 0 and 2, and ahead of row 0. The result must name
        // each row once and in list order: dir, then top.
        const std::unique_ptr<QMimeData> data(
            model.mimeData({model.index(1, 0), model.index(0, 0), model.index(1, 2)}));
        QVERIFY(data);
        QCOMPARE(model.mimeTypes(), QStringList{"text/uri-list"});
        const QString folder = window.form.dragFolder();
        QVERIFY(!folder.isEmpty());
        QCOMPARE(data->urls(), (QList<QUrl>{QUrl::fromLocalFile(folder + "/1/dir"),
                                            QUrl::fromLocalFile(folder + "/1/top")}));
        QCOMPARE(
            listing(folder.toStdString()),
            (QStringList{"1/", "1/dir/", "1/dir/a=A", "1/dir/sub/", "1/dir/sub/b=B", "1/top=T"}));
        // A drag this small runs without showing progress.
        QCOMPARE(window.dialogs.progressFiles, 0);

        // A second drag gets a numbered folder of its own, so files handed out by the first are
        // not overwritten.
        const std::unique_ptr<QMimeData> again(model.mimeData({model.index(1, 0)}));
        QCOMPARE(again->urls(), QList<QUrl>{QUrl::fromLocalFile(folder + "/2/top")});
        window.form.close();
        QVERIFY(!fs::exists(folder.toStdString()));
    }

    void largeDragShowsProgress() {
        // Five mebibytes are enough for a drag to show progress, unlike the few bytes in
        // dragOutWritesFiles.
        ExtractWindow window({{"\\big", std::string(5 * 1024 * 1024, 'b')}});
        window.selectNode();
        const EntryListModel& model = *window.form.listModel();
        const std::unique_ptr<QMimeData> data(model.mimeData({model.index(0, 0)}));
        QVERIFY(data);
        QCOMPARE(window.dialogs.progressFiles, 1);
        // The last step reported must account for the one file and all of its 5242880 bytes.
        QCOMPARE(window.dialogs.savedSteps.back(), (FileCount{1, 5 * 1024 * 1024}));
    }

    void cancelledDragDragsNothing() {
        ExtractWindow window({{"\\big", std::string(5 * 1024 * 1024, 'b')}});
        window.selectNode();
        // The file has to be large here too, since the cancel comes through the progress, which a
        // small drag does not show.
        window.dialogs.cancelAfterFiles = 1;
        const EntryListModel& model = *window.form.listModel();
        // No data at all, rather than an empty set of URLs, tells the view that there is nothing
        // to drag.
        QVERIFY(!model.mimeData({model.index(0, 0)}));
    }
};

TARNVIK_WINDOW_TEST_MAIN(ExtractTest)

#include "ExtractTest.moc"
