/*
 * Checks Save As for selected list rows, from the proposed name to the bytes on disk. SaveWindow
 * opens a data file at its root with an empty output folder; its saveAs selects rows, sets the
 * dialog's answer and runs the command, and the test then compares the folder with what it should
 * hold. The first selected row takes the confirmed name, and later rows go beside it under their
 * own names, made harmless or unique where needed. The fixture's dialogs both feed in answers,
 * which must be set before the command, and record questions, messages and progress steps for the
 * checks.
 */
#include "EntryListModel.h"
#include "QtPath.h"
#include "WindowFixture.h"
#include "WindowTestMain.h"
#include "fixture/ArchiveImages.h"
#include "fixture/FolderEntries.h"
#include "fixture/TempDir.h"

#include <QTableView>
#include <QTest>
#include <QTreeView>
#include <set>

using namespace tarnvik;
using namespace tarnvik::fixture;
using namespace tarnvik::ui;
using namespace tarnvik::ui::test;
namespace fs = std::filesystem;

namespace {

using Files = FolderEntries;

// A window showing the root of a Data file whose files hold these bytes,
// with an empty output folder below a folder that holds nothing else.
struct SaveWindow : WindowFixture {
    // Filter index 2 goes with data files. The output folder is made here because the member out
    // is only a path.
    explicit SaveWindow(const std::vector<StoredFile>& files) {
        open(archiveFile(archiveDir.path(), "X.DAT", dataFileWithFiles(files)), 2);
        selectNode();
        fs::create_directory(out);
    }
    // Ctrl+click toggles a row, so the rows given must not be selected yet, or they would drop out
    // of the selection. firstName replaces the name of the first selected row in list order; the
    // others keep theirs.
    void saveAs(const QList<int>& rows, const std::string& firstName) {
        ctrlClickRows(rows);
        dialogs.saveAnswer = QString::fromStdString((out / firstName).string());
        form.miSaveAs1Click();
    }
    QString outPath(const std::string& name) const { return qPath(out / name); }

    TempDir archiveDir;
    TempDir outer;
    // Built from outer, so it has to stay declared after it.
    fs::path out = outer / "out";
};

// The sizes 4, 1 and 2 all differ and are not in order, so sorting by size changes the rows, and
// the running totals 4, 5 and 7 tell which files were counted.
const std::vector<StoredFile> ThreeFiles = {{"a.bin", "AAAA"}, {"b.bin", "B"}, {"c.bin", "CC"}};

} // namespace

class SaveAsTest : public QObject {
    Q_OBJECT

private slots:
    void firstUnderConfirmedNameOthersBeside() {
        SaveWindow window(ThreeFiles);
        window.saveAs({0, 1, 2}, "first.dat");
        QCOMPARE(window.dialogs.errors, QStringList());
        // The dialog proposes the first row's own name, yet the file is written as first.dat: the
        // answer counts, not the proposal.
        QCOMPARE(window.dialogs.proposedNames, QStringList{"a.bin"});
        QCOMPARE(entriesIn(window.out),
                 (Files{{"first.dat", "AAAA"}, {"b.bin", "B"}, {"c.bin", "CC"}}));
        QCOMPARE(window.form.busyDepth(), 0);
    }

    void writesInListOrderAfterSort() {
        SaveWindow window(ThreeFiles);
        // Brings the sizes into the order 1, 2, 4, so the rows become b.bin, c.bin, a.bin. Row 0
        // is now b.bin, which is why its byte ends up under the confirmed name.
        window.form.miSortByClick(2);
        window.saveAs({0, 1, 2}, "smallest");
        QCOMPARE(window.dialogs.proposedNames, QStringList{"b.bin"});
        QCOMPARE(entriesIn(window.out),
                 (Files{{"smallest", "B"}, {"c.bin", "CC"}, {"a.bin", "AAAA"}}));
    }

    void laterRowsGoBesideTheFirstNotToTheCurrentFolder() {
        SaveWindow window(ThreeFiles);
        const fs::path before = fs::current_path();
        // If the path of a later row were built from its bare name, c.bin would land in this
        // folder and be missing from the output. The current folder belongs to the whole process,
        // so it is put back before the check can leave the test.
        fs::current_path(window.archiveDir.path());
        window.saveAs({0, 2}, "first.dat");
        fs::current_path(before);
        QCOMPARE(entriesIn(window.out), (Files{{"first.dat", "AAAA"}, {"c.bin", "CC"}}));
    }

    // Ctrl+A takes the folder rows into its range, and a Ctrl+click after
    // it splits the range: the files left selected are written, in list
    // order, and nothing else.
    void selectAllThenDeselectWritesTheFilesLeft() {
        // Uses a plain fixture because a folder row is needed, which takes a bundle with a file
        // below "sub".
        WindowFixture window;
        TempDir archiveDir;
        TempDir out;
        window.open(
            archiveFile(
                archiveDir.path(), "BUNDLE.000",
                bundleWithFiles(
                    {{"\\a.bin", "A"}, {"\\sub\\x.bin", "X"}, {"\\b.bin", "B"}, {"\\c.bin", "C"}})),
            1);
        window.selectNode();
        QCOMPARE(window.listColumn(EntryListModel::NameColumn),
                 (QStringList{"a.bin", "sub", "b.bin", "c.bin"}));
        // The range covers rows 0 to 3. Ctrl+click then takes out row 2, and the folder in row 1
        // does not count as selected, which leaves rows 0 and 3.
        QTest::keyClick(window.form.reportView(), Qt::Key_A, Qt::ControlModifier);
        window.ctrlClickRows({2});
        QCOMPARE(window.selectedRows(), (QList<int>{0, 3}));
        window.dialogs.saveAnswer = qPath(out / "first.bin");
        window.form.miSaveAs1Click();
        QCOMPARE(window.dialogs.proposedNames, QStringList{"a.bin"});
        QCOMPARE(entriesIn(out.path()), (Files{{"first.bin", "A"}, {"c.bin", "C"}}));
    }

    void cancelledDialogWritesNothing() {
        SaveWindow window(ThreeFiles);
        // No saveAnswer is set, which the fixture's dialog treats as cancelled. That a name was
        // proposed shows that the dialog did come up.
        window.ctrlClickRows({0, 1});
        window.form.miSaveAs1Click();
        QCOMPARE(window.dialogs.proposedNames, QStringList{"a.bin"});
        QCOMPARE(entriesIn(window.out), Files{});
        QCOMPARE(window.form.busyDepth(), 0);
        // An early return must also switch the painting of the tree back on, or the window would
        // look frozen.
        QVERIFY(window.form.treeView()->updatesEnabled());
    }

    void nothingSelectedAsksNothing() {
        SaveWindow window(ThreeFiles);
        // The click selects row 0 and the Ctrl+click takes it out again. The row may still be the
        // current one, so this tells the selection apart from the current row.
        window.clickRow(0);
        window.ctrlClickRows({0});
        window.form.miSaveAs1Click();
        QCOMPARE(window.dialogs.proposedNames, QStringList{});
        QCOMPARE(window.form.busyDepth(), 0);
    }

    // Later rows get the names the command-line tool gives them; the user
    // is told which ones.
    void unsafeCaptionGetsASafeName_data() {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("safeName");
        // A name made only of one or two dots means a folder, so its dots are written as %2E, the
        // hexadecimal code of the dot.
        QTest::newRow("parent folder") << ".."
                                       << "%2E%2E";
        QTest::newRow("this folder") << "."
                                     << "%2E";
        QTest::newRow("empty") << ""
                               << "%EMPTY";
        QTest::newRow("slash") << "x/y"
                               << "x%2Fy";
        // Here just the slash needs replacing, by %2F: once it is gone, "..%2Fup" is an ordinary
        // file name and its dots do no harm.
        QTest::newRow("climbing slash") << "../up"
                                        << "..%2Fup";
        QTest::newRow("backslash") << "..\\up"
                                   << "..%5Cup";
    }

    void unsafeCaptionGetsASafeName() {
        QFETCH(QString, caption);
        QFETCH(QString, safeName);
        // The odd caption is in the second row, because the first is saved under the confirmed
        // name and its caption would not be used.
        SaveWindow window({{"a.bin", "AAAA"}, {caption.toStdString(), "evil"}, {"c.bin", "CC"}});
        window.saveAs({0, 1, 2}, "first.dat");
        QCOMPARE(window.dialogs.errors, QStringList());
        QCOMPARE(entriesIn(window.out),
                 (Files{{"first.dat", "AAAA"}, {safeName.toStdString(), "evil"}, {"c.bin", "CC"}}));
        // A caption such as "../up" taken as a path would have put a file here, next to "out".
        QCOMPARE(entriesIn(window.outer.path()), (Files{{"out", "<folder>"}}));
        // One message for one changed name; a.bin, saved as first.dat by the user's own choice, is
        // not reported.
        QCOMPARE(window.dialogs.informations.size(), 1);
        QVERIFY2(window.dialogs.informations.front().contains(
                     QStringLiteral("%1 as %2")
                         .arg(caption,
                              QDir::toNativeSeparators(window.outPath(safeName.toStdString())))),
                 qPrintable(window.dialogs.informations.front()));
        QCOMPARE(window.form.busyDepth(), 0);
    }

    void existingFile_data() {
        // Each answer serves one question, in order. The first row asks none, as first.dat does
        // not exist yet, so the questions concern b.bin and then c.bin.
        QTest::addColumn<QList<int>>("answers");
        QTest::addColumn<int>("questions");
        QTest::addColumn<QString>("b");
        QTest::addColumn<QString>("c");
        // The files the progress counts as saved after each row: never a
        // skipped one.
        QTest::addColumn<QList<int>>("saved");
        // b.bin is replaced, making 2 saved; c.bin is skipped, so its step repeats the 2.
        QTest::newRow("replace") << QList<int>{int(ReplaceAnswer::Replace),
                                               int(ReplaceAnswer::Skip)}
                                 << 2 << "B"
                                 << "old c" << QList<int>{1, 2, 2};
        // The one answer also holds for c.bin, which is replaced without a second question.
        QTest::newRow("replace all") << QList<int>{int(ReplaceAnswer::ReplaceAll)} << 1 << "B"
                                     << "CC" << QList<int>{1, 2, 3};
        QTest::newRow("skip") << QList<int>{int(ReplaceAnswer::Skip), int(ReplaceAnswer::Replace)}
                              << 2 << "old b"
                              << "CC" << QList<int>{1, 1, 2};
        // Stops at b.bin: a.bin stays saved, c.bin is not reached, and the row that was cancelled
        // adds no step.
        QTest::newRow("cancel") << QList<int>{int(ReplaceAnswer::Cancel)} << 1 << "old b"
                                << "old c" << QList<int>{1};
    }

    void existingFile() {
        QFETCH(QList<int>, answers);
        QFETCH(int, questions);
        QFETCH(QString, b);
        QFETCH(QString, c);
        QFETCH(QList<int>, saved);
        SaveWindow window(ThreeFiles);
        writeFile(window.out / "b.bin", "old b");
        writeFile(window.out / "c.bin", "old c");
        for (const int answer : answers)
            window.dialogs.replaceAnswers.push_back(ReplaceAnswer(answer));
        window.saveAs({0, 1, 2}, "first.dat");
        const QStringList asked = {window.outPath("b.bin"), window.outPath("c.bin")};
        // Takes the first few of the paths that could be asked about, so the order of the
        // questions is checked along with their number.
        QCOMPARE(window.dialogs.replaceQuestions, asked.first(questions));
        QCOMPARE(
            entriesIn(window.out),
            (Files{{"first.dat", "AAAA"}, {"b.bin", b.toStdString()}, {"c.bin", c.toStdString()}}));
        QList<int> savedFiles;
        for (const FileCount& step : window.dialogs.savedSteps)
            savedFiles.push_back(step.files);
        QCOMPARE(savedFiles, saved);
        QCOMPARE(window.dialogs.passedSteps.size(), window.dialogs.savedSteps.size());
        // Passed steps count skipped rows too. With "skip" the saved counts are 1, 1, 2, while the
        // passed count ends at 3, one for each row.
        QCOMPARE(window.dialogs.passedSteps.back().files, int(saved.size()));
        QCOMPARE(window.dialogs.errors, QStringList());
        QCOMPARE(window.form.busyDepth(), 0);
    }

    void replacingALinkLeavesItsTargetAlone() {
#ifdef _WIN32
        QSKIP("symbolic links need a privilege on Windows");
#endif
        SaveWindow window(ThreeFiles);
        writeFile(window.outer / "elsewhere", "keep me");
        // One link leads to a real file and the other to nothing. A check that follows links would
        // take the second name for free, so both must lead to a question.
        fs::create_symlink(window.outer / "elsewhere", window.out / "b.bin");
        fs::create_symlink(window.outer / "gone", window.out / "c.bin");
        window.dialogs.replaceAnswers = {ReplaceAnswer::Replace, ReplaceAnswer::Replace};
        window.saveAs({0, 1, 2}, "first.dat");
        QCOMPARE(window.dialogs.replaceQuestions,
                 (QStringList{window.outPath("b.bin"), window.outPath("c.bin")}));
        QCOMPARE(entriesIn(window.out),
                 (Files{{"first.dat", "AAAA"}, {"b.bin", "B"}, {"c.bin", "CC"}}));
        QVERIFY(!fs::is_symlink(window.out / "b.bin"));
        // The old target keeps its text, and no file "gone" has appeared, as it would have if the
        // data had been written through the dangling link.
        QCOMPARE(entriesIn(window.outer.path()),
                 (Files{{"out", "<folder>"}, {"elsewhere", "keep me"}}));
    }

    // Neither row is lost: the second gets a name of its own, as the
    // command-line tool would give it.
    void sameCaptionTwiceKeepsBoth() {
        SaveWindow window({{"x.bin", "first"}, {"x.bin", "second"}});
        window.saveAs({0, 1}, "x.bin");
        // The name is taken by a file of this same save, not by an older one, so no question is
        // asked: the second row becomes x~2.bin and one message tells of it.
        QCOMPARE(window.dialogs.replaceQuestions, QStringList());
        QCOMPARE(entriesIn(window.out), (Files{{"x.bin", "first"}, {"x~2.bin", "second"}}));
        QCOMPARE(window.dialogs.informations.size(), 1);
    }

    // The save dialog asked about the first file already.
    void confirmedFileIsReplacedWithoutAskingAgain() {
        SaveWindow window(ThreeFiles);
        writeFile(window.out / "first.dat", "old");
        window.saveAs({0}, "first.dat");
        // A question here would be the second one about the same file.
        QCOMPARE(window.dialogs.replaceQuestions, QStringList());
        QCOMPARE(entriesIn(window.out), (Files{{"first.dat", "AAAA"}}));
    }

    // A file that was there before is kept whole when the entry meant to
    // replace it fails; the message names it and counts what was written.
    void errorInTheMiddleKeepsEarlierFilesAndTheOneInTheWay() {
        SaveWindow window(ThreeFiles);
        writeFile(window.out / "bad", "keep me");
        // The user agrees to the replacement, so the old file survives because the new data failed
        // and not because the row was skipped.
        window.dialogs.replaceAnswers = {ReplaceAnswer::Replace};
        // Stored bytes that run past the end of the archive.
        const auto broken = archiveFile(
            window.archiveDir.path(), "BROKEN.DAT",
            dataImage({{"a.bin", 8, 3}, {"bad", 8, 100000}, {"c.bin", 9, 1}}, {}, "abc"));
        // Opening succeeds, as the wrong length shows only on reading. a.bin reads back as the
        // three bytes "abc", while "bad" claims 100000 bytes that the archive does not have.
        window.open(broken, 2);
        window.selectNode();
        window.saveAs({0, 1, 2}, "first.dat");
        QCOMPARE(
            window.dialogs.errors,
            QStringList{QStringLiteral("Stream read error.\nThe entry runs past the end of the "
                                       "archive: %1.\n1 of 3 files written.")
                            .arg(QDir::toNativeSeparators(window.outPath("bad")))});
        // c.bin is missing although its bytes could be read: the first error ends the save.
        QCOMPARE(entriesIn(window.out), (Files{{"first.dat", "abc"}, {"bad", "keep me"}}));
        QCOMPARE(window.form.busyDepth(), 0);
        QVERIFY(window.form.treeView()->updatesEnabled());
    }

    void progressCountsAndCancelStopsAfterTheCurrentFile() {
        SaveWindow window(ThreeFiles);
        window.dialogs.cancelAfterFiles = 1;
        window.saveAs({0, 1, 2}, "first.dat");
        // The totals cover the whole selection, 3 files and 4 + 1 + 2 = 7 bytes, even though the
        // save is cancelled after the first file.
        QCOMPARE(window.dialogs.progressFiles, 3);
        QCOMPARE(window.dialogs.progressBytes, quint64{7});
        // The file under way is finished and counted with its 4 bytes before the cancel takes
        // effect, so no part of a file is left. Cancelling is not an error.
        QCOMPARE(window.dialogs.savedSteps, (std::vector<FileCount>{{1, 4}}));
        QCOMPARE(entriesIn(window.out), (Files{{"first.dat", "AAAA"}}));
        QCOMPARE(window.dialogs.errors, QStringList());
    }

    void fullProgress() {
        SaveWindow window(ThreeFiles);
        window.saveAs({0, 1, 2}, "first.dat");
        // Running totals of files and bytes: 4, then 4 + 1 = 5, then 5 + 2 = 7. With nothing
        // skipped, saved and passed steps are equal.
        const std::vector<FileCount> steps = {{1, 4}, {2, 5}, {3, 7}};
        QCOMPARE(window.dialogs.savedSteps, steps);
        QCOMPARE(window.dialogs.passedSteps, steps);
    }
};

TARNVIK_WINDOW_TEST_MAIN(SaveAsTest)

#include "SaveAsTest.moc"
