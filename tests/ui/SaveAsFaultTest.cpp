/*
 * Checks what the window reports, and what it leaves on disk, when a save or an open fails because
 * of the file system or a damaged archive. The save test opens the archive and selects the rows
 * while all is well, then brings about one fault, then saves; this order keeps the fault from
 * spoiling the opening. An AsNobody guard surrounds just the call under test, and the folders are
 * compared after it has ended. The message test builds the texts directly from an EntryProblem,
 * for errors that are hard to cause, and the open test checks that a failed open leaves the
 * earlier archive in place.
 */
#include "AsNobody.h"
#include "EntryListModel.h"
#include "EntryTreeModel.h"
#include "ExtractionReport.h"
#include "WindowFixture.h"
#include "WindowTestMain.h"
#include "fixture/ArchiveImages.h"
#include "fixture/FolderEntries.h"
#include "fixture/TempDir.h"

#include <QTest>
#include <QTreeView>
#include <sys/stat.h>

using namespace tarnvik;
using namespace tarnvik::fixture;
using namespace tarnvik::ui;
using namespace tarnvik::ui::test;
namespace fs = std::filesystem;

namespace {

using Files = FolderEntries;

// Folders that the user nobody may go through and read, but not write to.
constexpr fs::perms OpenToAll = fs::perms::owner_all | fs::perms::group_read |
                                fs::perms::group_exec | fs::perms::others_read |
                                fs::perms::others_exec;
// Mode 0555, which is 0755 without the owner's write bit. Creating a file needs write permission
// on its folder, so nobody can add an entry here.
constexpr fs::perms ReadOnly = OpenToAll & ~fs::perms::owner_write;

// The state that saveFails sets up before or during the save. The values travel through the test
// table as int and are cast back by comparison.
enum SaveFault {
    FolderNotWritable,
    FolderGone,
    FolderIsAFile,
    DeviceFull,
    LinkToDeviceFull,
    ArchiveCutShort,
};

// Three rows a.bin, b.bin and c.bin, b.bin longer than one copy chunk.
const std::string BigB(70000, 'B');
// The first file is small, so it is complete before the archive is cut; the second is the one that
// fails, and the third shows whether the save went on after the error.
const std::vector<StoredFile> ThreeFiles = {{"a.bin", "AAAA"}, {"b.bin", BigB}, {"c.bin", "CC"}};

} // namespace

class SaveAsFaultTest : public QObject {
    Q_OBJECT

private slots:
    // In `error`, %1 stands for the confirmed path and %2 for the output
    // folder. No error: every file is written.
    void saveFails_data() {
        QTest::addColumn<int>("fault");
        QTest::addColumn<QString>("error");
        QTest::addColumn<Files>("out");
        QTest::addColumn<int>("filesWritten");
        // Ends each message in which the very first file fails. The count appears because three
        // rows are selected; messageTexts shows that it is left out for a single one.
        const QString none = "0 of 3 files written.";
        QTest::newRow("folder not writable")
            << int(FolderNotWritable) << "Cannot create file %1.\nPermission denied: %1.\n" + none
            << Files{} << 0;
        QTest::newRow("folder gone")
            << int(FolderGone) << "Cannot create file %1.\nNo such file or directory: %1.\n" + none
            << Files{} << 0;
        // The file that stands where a folder is expected must keep its content, "plain".
        QTest::newRow("folder is a file")
            << int(FolderIsAFile) << "Cannot create file %1.\nNot a directory: %1.\n" + none
            << Files{{"file", "plain"}} << 0;
        // Replacing it would take the device away from every other program.
        QTest::newRow("a device") << int(DeviceFull)
                                  << "Cannot create file %1.\nNot a regular file: %1.\n" + none
                                  << Files{} << 0;
        // The link is replaced, never written through.
        QTest::newRow("link to a device")
            << int(LinkToDeviceFull) << ""
            << Files{{"full", "AAAA"}, {"b.bin", BigB}, {"c.bin", "CC"}} << 3;
        // b.bin now runs past the end, after one whole chunk.
        QTest::newRow("archive cut short while saving")
            << int(ArchiveCutShort)
            << "Stream read error.\nThe entry runs past the end of the archive: %2/b.bin.\n"
               "1 of 3 files written."
            << Files{{"first.dat", "AAAA"}} << 1;
    }

    // The error names the file that could not be made and why, no file is
    // left cut short, the rows after it are not written, and nothing lands
    // outside the output folder.
    void saveFails() {
        QFETCH(int, fault);
        QFETCH(QString, error);
        QFETCH(Files, out);
        QFETCH(int, filesWritten);
        // The archive has a folder of its own, so that stray files beside it and stray files
        // around the output folder can be told apart.
        TempDir archiveDir;
        TempDir outer;
        const fs::path archive = archiveDir / "X.DAT";
        writeFile(archive, dataFileWithFiles(ThreeFiles));
        // The user nobody must be able to pass through this folder to reach "out"; otherwise the
        // refusal would come from here and not from the folder under test.
        fs::permissions(outer.path(), OpenToAll);
        fs::create_directory(outer / "out");
        WindowFixture window;
        window.open(archive, 2);
        window.selectNode();
        window.ctrlClickRows({0, 1, 2});

        // The path given as the dialog's answer. Most cases below replace it; the others keep it
        // and change the folder or the archive.
        fs::path target = outer / "out" / "first.dat";
        switch (fault) {
        case FolderNotWritable:
            fs::permissions(outer / "out", ReadOnly);
            break;
        // The folder "gone" is not created, and the save must not create it either, as the
        // comparison of the output folder shows.
        case FolderGone:
            target = outer / "out" / "gone" / "first.dat";
            break;
        case FolderIsAFile:
            writeFile(outer / "out" / "file", "plain");
            target = outer / "out" / "file" / "first.dat";
            break;
        case DeviceFull:
            target = "/dev/full";
            break;
        case LinkToDeviceFull:
            target = outer / "out" / "full";
            // The confirmed name is itself the link. Writing through it would fail, as /dev/full
            // refuses data for lack of space, so a save with no error proves that the link was
            // replaced by a regular file.
            fs::create_symlink("/dev/full", target);
            break;
        case ArchiveCutShort:
            // Once the save has begun: before it, the save reads nothing.
            window.dialogs.whileSaving = [&](FileCount passed) {
                // One row passed means that a.bin is on disk. The archive is then cut to 61552
                // bytes, fewer than the 70000 of b.bin alone, so b.bin can no longer be read to
                // its end. Being called again with the same count would just set the same length.
                if (passed.files == 1)
                    fs::resize_file(archive, 8 + 4 + 61440 + 100);
            };
            break;
        }
        window.dialogs.saveAnswer = QString::fromStdString(target.string());
        {
            // Switches user only for the read-only folder, because permission bits do not stop a
            // privileged user. The block ends the switch before the permissions are set back and
            // the folders are read.
            const AsNobody nobody(fault == FolderNotWritable);
            if (!nobody.bitsHold())
                QSKIP("permission bits do not hold here");
            window.form.miSaveAs1Click();
        }
        fs::permissions(outer / "out", OpenToAll);

        // Uses replace and not arg: arg fills the lowest marker present, so in the text that has
        // only %2 it would put the confirmed path where the output folder belongs.
        const QStringList errors =
            error.isEmpty()
                ? QStringList()
                : QStringList{QString(error)
                                  .replace("%1", QString::fromStdString(target.string()))
                                  .replace("%2", QString::fromStdString((outer / "out").string()))};
        QCOMPARE(window.dialogs.errors, errors);
        QCOMPARE(entriesIn(outer / "out"), out);
        // Nothing may appear beside "out", and the archive's folder must still hold one entry, so
        // no temporary file is left in either place.
        QCOMPARE(entriesIn(outer.path()), (Files{{"out", "<folder>"}}));
        QCOMPARE(entriesIn(archiveDir.path()).size(), std::size_t{1});
        // Counts files that were really saved. No step at all means that the first file already
        // failed, which counts as 0.
        QCOMPARE(window.dialogs.savedSteps.empty() ? 0 : window.dialogs.savedSteps.back().files,
                 filesWritten);
        // The device must still be one, whether it was named directly or through the link.
        QVERIFY(fs::is_character_file("/dev/full"));
        QCOMPARE(window.form.busyDepth(), 0);
    }

    // What no test can bring about on demand, such as a full disk, reads
    // the same way: the fixed text, then the system's reason and the file.
    void messageTexts_data() {
        // An errc of 0 stands for no system error: the read simply ended early, and the text then
        // says that the entry runs past the end of the archive.
        QTest::addColumn<int>("because");
        QTest::addColumn<int>("errc");
        QTest::addColumn<QString>("text");
        QTest::newRow("disk full")
            << int(NotWrittenBecause::WriteFailed) << int(std::errc::no_space_on_device)
            << "Stream write error.\nNo space left on device: /o/f.";
        QTest::newRow("read fails")
            << int(NotWrittenBecause::ReadFailed) << int(std::errc::io_error)
            << "Stream read error.\nInput/output error: /o/f.";
        QTest::newRow("read short") << int(NotWrittenBecause::ReadFailed) << 0
                                    << "Stream read error.\nThe entry runs past the end of the "
                                       "archive: /o/f.";
        // This kind already names the file in its first line, so the path appears twice, unlike in
        // the read and write errors.
        QTest::newRow("folder failed")
            << int(NotWrittenBecause::FolderFailed) << int(std::errc::read_only_file_system)
            << "Cannot create file /o/f.\nRead-only file system: /o/f.";
    }

    void messageTexts() {
        QFETCH(int, because);
        QFETCH(int, errc);
        QFETCH(QString, text);
        const std::error_code reason =
            errc ? std::make_error_code(std::errc(errc)) : std::error_code();
        const EntryProblem problem{"/o/f", NotWrittenBecause(because), reason};
        QCOMPARE(problemText(problem), text);
        // With a total of 1 the count would tell nothing new and is left out; with 1 of 2 it
        // follows on a line of its own.
        QCOMPARE(saveAsFailureText(problem, 1, 1), text);
        QCOMPARE(saveAsFailureText(problem, 1, 2), text + "\n1 of 2 files written.");
    }

    // The filter index goes with the kind of archive, 1 for a bundle and 2 for a data file, so
    // both ways of opening meet a path that is no regular file.
    void openFails_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("filterIndex");
        QTest::addColumn<QString>("reason");
        QTest::newRow("folder") << "folder" << 1 << "Is a directory";
        QTest::newRow("fifo") << "fifo" << 2 << "Not a regular file";
        QTest::newRow("unreadable") << "BUNDLE.000" << 1 << "Permission denied";
    }

    // The archive shown before stays open, as it was.
    void openFails() {
        QFETCH(QString, name);
        QFETCH(int, filterIndex);
        QFETCH(QString, reason);
        TempDir dir;
        // Lets nobody pass through the folder, so that "Permission denied" comes from the file
        // BUNDLE.000 itself.
        fs::permissions(dir.path(), OpenToAll);
        writeFile(dir / "GOOD.DAT", dataFileWithFiles(ThreeFiles));
        writeFile(dir / "BUNDLE.000", bundleWithFiles({{"\\a.bin", "A"}}));
        fs::permissions(dir / "BUNDLE.000", fs::perms::none);
        fs::create_directory(dir / "folder");
        // Opening a fifo for reading normally waits until someone opens it for writing. The open
        // must therefore turn it down, or the test would hang here.
        QCOMPARE(::mkfifo((dir / "fifo").c_str(), 0666), 0);
        WindowFixture window;
        // Opened first, to have an archive on display that the failed open could disturb.
        window.open(dir / "GOOD.DAT", 2);
        window.selectNode();

        const fs::path path = dir / name.toStdString();
        {
            const AsNobody nobody(name == QLatin1String("BUNDLE.000"));
            if (!nobody.bitsHold())
                QSKIP("permission bits do not hold here");
            window.open(path, filterIndex);
        }

        // Both values go into one arg call, so a percent sign in the path is not taken for a
        // marker.
        QCOMPARE(window.dialogs.errors,
                 QStringList{QStringLiteral("Cannot open file %1.\n%2.")
                                 .arg(QString::fromStdString(path.string()), reason)});
        QCOMPARE(window.form.archivePath(), QString::fromStdString((dir / "GOOD.DAT").string()));
        // The tree still has its one root and the list its three rows, so the models were not
        // cleared before the new file proved readable.
        QCOMPARE(window.form.treeModel()->rowCount(), 1);
        QCOMPARE(window.form.listModel()->rowCount(), static_cast<int>(ThreeFiles.size()));
        QCOMPARE(window.form.busyDepth(), 0);
    }
};

TARNVIK_WINDOW_TEST_MAIN(SaveAsFaultTest)

#include "SaveAsFaultTest.moc"
