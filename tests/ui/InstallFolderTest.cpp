/*
 * Checks how wineInstallFolder gets from the "Install Path" value in a Wine prefix's system.reg to
 * a folder on disk. Each test builds its own temporary prefix, usually writes a registry text into
 * it, and asks for the folder. An empty string is the expected answer whenever the key, the value,
 * the drive or the folder does not fit.
 */
#include "InstallFolder.h"

#include "WindowTestMain.h"
#include "fixture/TempDir.h"

#include <QDir>
#include <QTest>
#include <filesystem>

using namespace tarnvik::ui;
using tarnvik::fixture::TempDir;
namespace fs = std::filesystem;

namespace {

// A Wine prefix as Wine lays it out: drive C in drive_c, reached through the
// dosdevices link "c:", and a game folder in it.
struct WinePrefix {
    WinePrefix() {
        fs::create_directories(dir / "drive_c" / "Games" / "Rogue Squadron");
        fs::create_directories(dir / "dosdevices");
        // The link is relative to dosdevices, so it finds drive_c wherever the temporary prefix
        // lies.
        fs::create_directory_symlink("../drive_c", dir / "dosdevices" / "c:");
    }
    QString path() const { return QString::fromStdString(dir.path().string()); }
    QString game() const {
        return QString::fromStdString((dir / "drive_c" / "Games" / "Rogue Squadron").string());
    }
    void registry(const std::string& text) const {
        tarnvik::fixture::writeFile(dir / "system.reg", "WINE REGISTRY Version 2\n"
                                                        ";; All keys relative to \\\\Machine\n\n" +
                                                            text);
    }

    TempDir dir;
};

// Four backslashes here are two in the file, where they stand for one in the key. The "#time" line
// sits between key and values and has to be passed over.
const std::string GameKey =
    "[Software\\\\LucasArts Entertainment Company LLC\\\\Rogue Squadron\\\\v1.0] 1700000000\n"
    "#time=1d9f0e0c0a0b0c0\n";
const std::string Wow64Key = "[Software\\\\Wow6432Node\\\\LucasArts Entertainment Company "
                             "LLC\\\\Rogue Squadron\\\\v1.0] 1700000000\n";
const std::string OtherKey = "[Software\\\\Other\\\\v1.0] 1700000000\n";

} // namespace

class InstallFolderTest : public QObject {
    Q_OBJECT

private slots:
    void wineLookup_data() {
        QTest::addColumn<QString>("registry");
        QTest::addColumn<bool>("found");
        const auto row = [](const char* name, const std::string& text, bool found) {
            QTest::newRow(name) << QString::fromStdString(text) << found;
        };
        // An "Install Path" under another key and another value under the right key both come
        // first, so the lookup has to match key and value name together.
        row("key of the game",
            OtherKey + "\"Install Path\"=\"x\"\n\n" + GameKey +
                "\"Other\"=\"C:\\\\Nowhere\"\n"
                "\"Install Path\"=\"C:\\\\Games\\\\Rogue Squadron\"\n",
            true);
        // This path also ends in a backslash, which must not matter.
        row("32-bit key on a 64-bit prefix",
            Wow64Key + "\"Install Path\"=\"C:\\\\Games\\\\Rogue Squadron\\\\\"\n", true);
        row("names differ in case from the disk",
            GameKey + "\"Install Path\"=\"c:\\\\GAMES\\\\rogue squadron\"\n", true);
        row("expandable string",
            GameKey + "\"Install Path\"=str(2):\"C:\\\\Games\\\\Rogue Squadron\"\n", true);
        row("value absent", GameKey + "\"Path\"=\"C:\\\\Games\\\\Rogue Squadron\"\n", false);
        row("value under another key",
            OtherKey + "\"Install Path\"=\"C:\\\\Games\\\\Rogue Squadron\"\n", false);
        row("folder absent", GameKey + "\"Install Path\"=\"C:\\\\Games\\\\Gone\"\n", false);
        // The prefix has only the link "c:", so D: leads nowhere.
        row("drive absent", GameKey + "\"Install Path\"=\"D:\\\\Games\\\\Rogue Squadron\"\n",
            false);
        // The path would lead back to the existing game folder, so the row fails if ".." is
        // followed instead of refused.
        row("climbing out of the drive",
            GameKey + "\"Install Path\"=\"C:\\\\..\\\\drive_c\\\\Games\\\\Rogue Squadron\"\n",
            false);
        row("not a drive path", GameKey + "\"Install Path\"=\"\\\\\\\\server\\\\share\"\n", false);
    }

    void wineLookup() {
        QFETCH(QString, registry);
        QFETCH(bool, found);
        WinePrefix prefix;
        prefix.registry(registry.toStdString());
        const QString expected =
            found ? QDir::cleanPath(QFileInfo(prefix.game()).absoluteFilePath()) : QString();
        const QString folder = wineInstallFolder(prefix.path());
        QCOMPARE(folder.isEmpty(), !found);
        // Canonical paths resolve links, so an answer through dosdevices/c: equals one through
        // drive_c.
        if (found)
            QCOMPARE(QFileInfo(folder).canonicalFilePath(),
                     QFileInfo(expected).canonicalFilePath());
    }

    void noRegistryFile() {
        WinePrefix prefix;
        // First a prefix without system.reg, then one that does not exist at all.
        QCOMPARE(wineInstallFolder(prefix.path()), QString());
        QCOMPARE(wineInstallFolder(prefix.path() + QStringLiteral("/absent")), QString());
    }

    void escapedCharacters() {
        WinePrefix prefix;
        fs::create_directories(prefix.dir / "drive_c" / "Spiele \xC3\xA9");
        // The file holds the text \x00e9, the code of é in hexadecimal, while the folder above was
        // created with the same letter as the UTF-8 bytes C3 A9.
        prefix.registry(GameKey + "\"Install Path\"=\"C:\\\\Spiele \\x00e9\"\n");
        QCOMPARE(QFileInfo(wineInstallFolder(prefix.path())).fileName(),
                 QStringLiteral(u"Spiele \u00E9"));
    }
};

TARNVIK_WINDOW_TEST_MAIN(InstallFolderTest)

#include "InstallFolderTest.moc"
