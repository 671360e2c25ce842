#include "DialogSteps.h"
#include "EntryListModel.h"
#include "QtDialogProvider.h"
#include "QtPath.h"
#include "UnitMain.h"
#include "WindowTestMain.h"
#include "archive/SafeName.h"
#include "archive/Windows1252.h"
#include "fixture/ArchiveImages.h"
#include "fixture/FolderEntries.h"
#include "fixture/TempDir.h"

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <QWindow>
#include <algorithm>

using namespace tarnvik;
using namespace tarnvik::fixture;
using namespace tarnvik::ui;
using namespace tarnvik::ui::test;
namespace fs = std::filesystem;

namespace {

// A folder name of 128 "É": 256 bytes as UTF-8, one more than a file name
// holds, and short enough for a path below it to stay within what Windows
// takes without long-path prefixes.
const std::string LongName(128, '\xC9');

// Everything below `folder`, sorted: "path/" for a folder, "path content"
// for a file, the path's names joined by "/".
QStringList diskListing(const fs::path& folder) {
    QStringList lines;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) {
        const std::u8string name = fs::relative(entry.path(), folder).generic_u8string();
        const std::string path(name.begin(), name.end());
        lines.push_back(QString::fromStdString(
            entry.is_directory() ? path + "/" : path + " " + readFile(entry.path())));
    }
    lines.sort();
    return lines;
}

// The window on the real dialogs with a Bundle open whose files named
// file98.bin, or nearly so, sit in folders of hostile names, and the find
// field showing them all, selected with Ctrl+A.
struct FoundWindow {
    FoundWindow() : dialogs(std::chrono::milliseconds(0)) {
        writeFile(archiveDir / "BUNDLE.000",
                  bundleWithFiles({{"\\readme.txt", "not found"},
                                   {"\\data\\file98.bin", "data"},
                                   {"\\data\\FILE98.BIN", "upper"},
                                   {"\\data\\file98.bin", "twin"},
                                   {"\\data\\levels\\file98.bin", "levels"},
                                   {"\\sound\\file98.bin", "sound"},
                                   {"\\..\\file98.bin", "dots"},
                                   {"\\a/b\\file98.bin", "slash"},
                                   {"\\" + LongName + "\\file98.bin", "long"}}));
        form.show();
        form.FormClick();
        form.openArchiveFile(qPath(archiveDir / "BUNDLE.000"));
        QApplication::setActiveWindow(&form);
        form.miFind1Click();
        QTest::keyClicks(form.findField(), "file98");
        QTest::keyClick(form.reportView(), Qt::Key_A, Qt::ControlModifier);
        fs::create_directory(out);
    }

    QtDialogProvider dialogs;
    TFormMain form{dialogs};
    TempDir archiveDir;
    TempDir outer;
    fs::path out = outer / "out";
};

} // namespace

class SaveFoundTest : public QObject {
    Q_OBJECT

private slots:
    // The files a find turned up go below the folder chosen under their
    // paths in the archive, named as Extract... names them: a name that
    // cannot be a file name gets a safe one, and only a name that clashes
    // gets ~N. The report names each renamed entry by its archive path.
    void foundFilesKeepTheirPaths() {
        FoundWindow window;
        QCOMPARE(window.form.listModel()->rowCount(), 8);
        QString title;
        QString report;
        DialogScript script;
        script.then(chooseFile(qPath(window.out), &title)).then(readBox(report));
        window.form.miSaveAs1Click();

        QCOMPARE(script.faults(), QStringList());
        QCOMPARE(title, QStringLiteral("Save to folder"));
        const std::string longFolder = safeFileName(LongName);
        QVERIFY(longFolder.size() <= MaxNameBytes);
#ifdef _WIN32
        // One name, to Windows, whatever the case of its letters.
        const std::string upper = "FILE98~2.BIN";
        const std::string twin = "file98~3.bin";
#else
        const std::string upper = "FILE98.BIN";
        const std::string twin = "file98~2.bin";
#endif
        QStringList expected;
        for (const std::string& line : std::vector<std::string>{
                 "%2E%2E/", "%2E%2E/file98.bin dots", "a%2Fb/", "a%2Fb/file98.bin slash", "data/",
                 "data/" + upper + " upper", "data/file98.bin data", "data/" + twin + " twin",
                 "data/levels/", "data/levels/file98.bin levels", longFolder + "/",
                 longFolder + "/file98.bin long", "sound/", "sound/file98.bin sound"})
            expected.push_back(QString::fromStdString(line));
        expected.sort();
        QCOMPARE(diskListing(window.out), expected);
        QCOMPARE(entriesIn(window.outer.path()), (FolderEntries{{"out", "<folder>"}}));

        const QStringList lines = report.split(QLatin1Char('\n'));
        const QString out = qPath(window.out) + QLatin1Char('/');
        for (const QString& line :
             {"data/file98.bin as " +
                  QDir::toNativeSeparators(out + "data/" + QString::fromStdString(twin)),
              ".. as " + QDir::toNativeSeparators(out + "%2E%2E"),
              "a/b as " + QDir::toNativeSeparators(out + "a%2Fb"),
              QString::fromStdString(windows1252ToUtf8(LongName)) + " as " +
                  QDir::toNativeSeparators(out + QString::fromStdString(longFolder))})
            QVERIFY2(lines.contains(line), qPrintable(line + QStringLiteral(" in ") + report));
    }

    // One file found is saved where the save dialog says, as any one file.
    void oneFoundFileGoesWhereTheSaveDialogSays() {
        FoundWindow window;
        QTest::mouseClick(
            window.form.reportView()->viewport(), Qt::LeftButton, {},
            window.form.reportView()->visualRect(window.form.listModel()->index(3, 0)).center());
        QFileDialog::AcceptMode mode = QFileDialog::AcceptOpen;
        DialogScript script;
        script.then([&](QWidget& dialog) {
            if (auto* files = qobject_cast<QFileDialog*>(&dialog))
                mode = files->acceptMode();
            chooseFile(qPath(window.out / "chosen.bin"))(dialog);
        });
        window.form.miSaveAs1Click();

        QCOMPARE(script.faults(), QStringList());
        QCOMPARE(mode, QFileDialog::AcceptSave);
        QCOMPARE(diskListing(window.out), QStringList{"chosen.bin levels"});
    }
};

TARNVIK_WINDOW_TEST_MAIN(SaveFoundTest)

#include "SaveFoundTest.moc"
