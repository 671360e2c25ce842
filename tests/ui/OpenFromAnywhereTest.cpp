/*
 * Checks the ways an archive reaches the window: the command line, a direct open call and a file
 * dropped on the form. The command line is tested twice, by parsing argument lists in this process
 * and by running the built program with no display to turn to, where its exit status and output
 * are compared. The other tests make a window, act on its form and read back the tree, the title
 * and the errors told. They share a set of small archives, written to a temporary folder when the
 * test object is made.
 */
#include "StartArguments.h"
#include "WindowFixture.h"
#include "WindowTestMain.h"
#include "fixture/ArchiveImages.h"
#include "fixture/TempDir.h"
#include "fixture/TreeListing.h"

#include <QDropEvent>
#include <QGuiApplication>
#include <QMimeData>
#include <QProcess>
#include <QTest>
#include <QUrl>

using namespace tarnvik;
using namespace tarnvik::fixture;
using namespace tarnvik::ui;
using namespace tarnvik::ui::test;

namespace {

// Folds the outcome of a parse into one string, so that a table row can state it. An error wins
// over help, help over version; otherwise the archive stands in brackets, which keep an empty one
// visible, as in "[] by name".
QString describe(StartArguments& start, const QStringList& arguments) {
    // A program name leads the list, as in argv, so the rows hold only what follows it.
    if (const std::optional<QString> error = start.parse(QStringList{"tarnvik"} + arguments))
        return "error: " + *error;
    if (start.helpAsked())
        return QStringLiteral("help");
    if (start.versionAsked())
        return QStringLiteral("version");
    // No kind given is asked first, since the optional may be dereferenced only when it holds a
    // value.
    const QString kind = !start.kind()                          ? QStringLiteral("by name")
                         : *start.kind() == ArchiveKind::Bundle ? QStringLiteral("bundle")
                                                                : QStringLiteral("data");
    return "[" + start.archive() + "] " + kind;
}

// The top level of the archive the window shows, "" with none.
QString topLevel(const TFormMain& form) {
    QStringList names;
    const EntryTree& tree = form.archive().tree();
    // An empty tree is answered here, before its root is asked for.
    if (tree.empty())
        return {};
    for (const NodeId child : tree.children(tree.root()))
        names.push_back(QString::fromStdString(std::string(tree.text(child))));
    // Names keep the tree's order and are parted by one space, so a leftover entry of an earlier
    // archive would show up in the comparison.
    return names.join(QLatin1Char(' '));
}

// The caller owns the result; drop() hands it to a unique_ptr at once.
QMimeData* uriList(const QList<QUrl>& urls) {
    auto* data = new QMimeData;
    data->setUrls(urls);
    return data;
}

// Sends a drag's enter and drop to the window as the platform would; the
// result is whether the window took the drop.
bool drop(TFormMain& form, const QList<QUrl>& urls) {
    // Qt's drag events keep only a pointer to the data, so it has to live until both have been
    // handled.
    const std::unique_ptr<QMimeData> data(uriList(urls));
    const QPoint at = form.rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&form, &enter);
    // A window that does not accept the enter is sent no drop, and that counts as a refusal too.
    if (!enter.isAccepted())
        return false;
    QDropEvent dropped(QPointF(at), Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&form, &dropped);
    // Work the drop handler may have queued runs here, so callers can read the tree, the title and
    // the errors as soon as this returns.
    QCoreApplication::processEvents();
    return dropped.isAccepted();
}

} // namespace

// The fields are initialised in the order they are declared: the folder has to stay first, because
// the initialisers after it write files into it. Qt Test pairs a function with the one of the same
// name ending in _data, and QFETCH finds columns by name and type, so both must be changed
// together.
class OpenFromAnywhereTest : public QObject {
    Q_OBJECT

    TempDir folder;
    // The entry's leading backslash is not part of what the tree shows: the tests expect
    // "top.bin".
    std::filesystem::path bundle =
        archiveFile(folder.path(), "BUNDLE.000", bundleWithFiles({{"\\top.bin", "xy"}}));
    // The entries of the Data files are named f, g and h, so the tree alone tells which file was
    // opened.
    std::filesystem::path dataFile =
        archiveFile(folder.path(), "front.dat", dataFileWithFiles({{"f", "four"}}));
    // A Data file under a Bundle's name, and a name that tells no kind.
    std::filesystem::path misnamed =
        archiveFile(folder.path(), "BUNDLE.001", dataFileWithFiles({{"g", "five"}}));
    // Used both ways: with a kind given it opens, without one it is an error.
    std::filesystem::path unnamed =
        archiveFile(folder.path(), "archive.bin", dataFileWithFiles({{"h", "six"}}));
    // Files whose names tell a kind they cannot be.
    std::filesystem::path notes =
        archiveFile(folder.path(), "NOTES.DAT", "These are notes, not an archive.\n");
    std::filesystem::path empty = archiveFile(folder.path(), "BUNDLE.004", "");

    // Expected error texts are built with this same conversion, so they match whatever folder the
    // run was given.
    static QString path(const std::filesystem::path& file) {
        return QString::fromStdString(file.string());
    }

private slots:
    void commandLine_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("parsed");
        QTest::newRow("nothing") << QStringList{} << "[] by name";
        // The files named in these rows need not exist, as only the words are parsed. The kind is
        // not yet told from the name either: even BUNDLE.000 comes out as "by name".
        QTest::newRow("archive") << QStringList{"/games/BUNDLE.000"}
                                 << "[/games/BUNDLE.000] by name";
        // "bundle" has to be taken as the option's value; read as an archive it would make x a
        // second one.
        QTest::newRow("kind bundle") << QStringList{"--kind", "bundle", "x"} << "[x] bundle";
        QTest::newRow("kind=data") << QStringList{"--kind=data", "x"} << "[x] data";
        QTest::newRow("bad kind") << QStringList{"--kind", "zip", "x"}
                                  << "error: --kind takes bundle or data, not 'zip'";
        // The error names the second archive, the one that is too many.
        QTest::newRow("two archives")
            << QStringList{"a.dat", "b.dat"} << "error: one ARCHIVE at most, not 'b.dat' too";
        QTest::newRow("unknown option")
            << QStringList{"--frobnicate"} << "error: Unknown option 'frobnicate'.";
        QTest::newRow("help") << QStringList{"--help"} << "help";
        QTest::newRow("version") << QStringList{"--version"} << "version";
    }

    void commandLine() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, parsed);
        // A new object for each row, so that nothing parsed before carries over.
        StartArguments start;
        QCOMPARE(describe(start, arguments), parsed);
    }

    // Help and version are read before anything needs a display: where
    // there is none, they still answer, and nothing aborts.
    void helpAndVersionWithoutDisplay_data() {
        QTest::addColumn<QString>("option");
        QTest::addColumn<QString>("expected"); // a line of the output
        // The leading spaces count, since a line is compared from its start: this finds the
        // option's own entry in the help and not a mention of it within a sentence.
        QTest::newRow("help") << "--help"
                              << "  --kind <bundle|data>";
        QTest::newRow("-h") << "-h"
                            << "  --kind <bundle|data>";
        QTest::newRow("version") << "--version"
                                 << "tarnvik 1.0";
        QTest::newRow("help with Qt's options") << "--help-all"
                                                << "  --reverse";
    }

    void helpAndVersionWithoutDisplay() {
        QFETCH(QString, option);
        QFETCH(QString, expected);
        QProcess window;
        // The rest of the environment is kept, as the program may need it, for instance to find
        // its libraries.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // QT_QPA_PLATFORM goes as well: set to offscreen for the test run, it would let the child
        // do without a display, and the test would prove nothing.
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            environment.remove(QLatin1String(name));
        window.setProcessEnvironment(environment);
        window.start(QStringLiteral(TARNVIK_WINDOW), {option});
        // False both when the program cannot be started and when it still runs after 30 seconds.
        QVERIFY(window.waitForFinished(30000));
        // Checked before the exit code, which means something only after a normal exit.
        QCOMPARE(window.exitStatus(), QProcess::NormalExit);
        QCOMPARE(window.exitCode(), 0);
        const QStringList lines = QString::fromUtf8(window.readAllStandardOutput()).split('\n');
        // Only the start of a line is compared, so a CR left at its end by Windows does no harm.
        // On failure the whole output is shown.
        QVERIFY2(std::any_of(lines.begin(), lines.end(),
                             [&](const QString& line) { return line.startsWith(expected); }),
                 qPrintable(lines.join('\n')));
    }

    // A line that makes no sense is told in one line and a hint, with status
    // 2, before anything needs a display; Qt's own options are no error.
    void usageErrorsWithoutDisplay_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("error"); // the line before the hint
        QTest::newRow("unknown option")
            << QStringList{"--bogus"} << "tarnvik: Unknown option 'bogus'.";
        // The error has to name --bogus and not -style, though that comes first.
        QTest::newRow("unknown option after Qt's")
            << QStringList{"-style", "fusion", "--bogus"} << "tarnvik: Unknown option 'bogus'.";
        QTest::newRow("kind unknown") << QStringList{"--kind", "zip", "a.000"}
                                      << "tarnvik: --kind takes bundle or data, not 'zip'";
        QTest::newRow("two archives")
            << QStringList{"a.000", "b.000"} << "tarnvik: one ARCHIVE at most, not 'b.000' too";
    }

    void usageErrorsWithoutDisplay() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, error);
        QProcess window;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            environment.remove(QLatin1String(name));
        window.setProcessEnvironment(environment);
        window.start(QStringLiteral(TARNVIK_WINDOW), arguments);
        QVERIFY(window.waitForFinished(30000));
        QCOMPARE(window.exitStatus(), QProcess::NormalExit);
        // Status 2 tells a usage error from success, which is 0 in the test above.
        QCOMPARE(window.exitCode(), 2);
        // Qt may warn before, of a missing runtime folder for one; Windows
        // ends the lines with CR LF.
        const QString told = QString::fromUtf8(window.readAllStandardError())
                                 .replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        // Only the end is compared, which leaves room for warnings before it.
        QVERIFY2(told.endsWith(error + "\nTry 'tarnvik --help'.\n"), qPrintable(told));
        // Nothing may go to standard output, where a caller would take it for a result.
        QCOMPARE(window.readAllStandardOutput(), QByteArray());
    }

    // The name decides the reader as in tarnvik-cli, unless a kind is given;
    // the title names the archive that is open.
    void openByNameOrKind_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("error");
        // The column is an int, so a negative number can stand for no kind at all;
        // openByNameOrKind turns it into an empty optional.
        const int byName = -1;
        const int data = static_cast<int>(ArchiveKind::Data);
        QTest::newRow("bundle by name") << path(bundle) << byName << "top.bin"
                                        << "Tarnvik 1.0 - BUNDLE.000" << QString();
        QTest::newRow("data by name") << path(dataFile) << byName << "f"
                                      << "Tarnvik 1.0 - front.dat" << QString();
        // The name says Bundle and the content is Data: showing "g" proves that the given kind was
        // used.
        QTest::newRow("kind over name") << path(misnamed) << data << "g"
                                        << "Tarnvik 1.0 - BUNDLE.001" << QString();
        QTest::newRow("kind for any name") << path(unnamed) << data << "h"
                                           << "Tarnvik 1.0 - archive.bin" << QString();
        QTest::newRow("name without kind")
            << path(unnamed) << byName << QString() << "Tarnvik 1.0"
            << "Cannot tell the kind of archive " + path(unnamed) +
                   " is from its name.\nThe window opens BUNDLE.000, BUNDLE.001 and so on as "
                   "Bundle archives and files ending in .dat as Data files. File > Open... reads "
                   "any file with the filter you choose.";
        // The .dat ending settles the kind, so what fails is opening the file and not choosing its
        // reader.
        QTest::newRow("missing file")
            << path(folder / "gone.dat") << byName << QString() << "Tarnvik 1.0"
            << "Cannot open file " + path(folder / "gone.dat") + ".\nNo such file or directory.";
        // Here the name leads to the Data reader, and the content is what gets refused.
        QTest::newRow("text named as a Data file")
            << path(notes) << byName << QString() << "Tarnvik 1.0"
            << path(notes) +
                   " is not a Data file: its directory would begin past the end of the file.";
        QTest::newRow("empty file named as a Bundle")
            << path(empty) << byName << QString() << "Tarnvik 1.0"
            << path(empty) +
                   " is not a Bundle archive: its header would end past the end of the file.";
    }

    void openByNameOrKind() {
        QFETCH(QString, file);
        QFETCH(int, kind);
        QFETCH(QString, shown);
        QFETCH(QString, title);
        QFETCH(QString, error);
        WindowFixture window;
        // Puts the logo screen up first, so that the last check can tell a successful open, which
        // takes it away, from a failed one, which leaves it.
        window.form.miAbout1Click();
        window.form.openArchiveFile(file, kind < 0 ? std::nullopt
                                                   : std::optional(static_cast<ArchiveKind>(kind)));
        QCOMPARE(topLevel(window.form), shown);
        QCOMPARE(window.form.windowTitle(), title);
        // Qt appends a display name of the program's own to every caption.
        QCOMPARE(QGuiApplication::applicationDisplayName(), QCoreApplication::applicationName());
        // Exactly one error or none: an error told twice fails as well.
        QCOMPARE(window.dialogs.errors, error.isEmpty() ? QStringList{} : QStringList{error});
        QCOMPARE(window.form.logoScreenShown(), !error.isEmpty());
    }

    // A failed open leaves the archive that was open, and the title names it.
    void failedOpenKeepsTheTitle() {
        WindowFixture window;
        window.form.openArchiveFile(path(bundle));
        QCOMPARE(window.form.windowTitle(), QStringLiteral("Tarnvik 1.0 - BUNDLE.000"));
        // The missing file's name would do as a Data file, yet it must not reach the title.
        window.form.openArchiveFile(path(folder / "gone.dat"));
        QCOMPARE(window.form.windowTitle(), QStringLiteral("Tarnvik 1.0 - BUNDLE.000"));
    }

    void droppedFileOpens() {
        WindowFixture window;
        QVERIFY(drop(window.form, {QUrl::fromLocalFile(path(dataFile))}));
        QCOMPARE(topLevel(window.form), QStringLiteral("f"));
        // The second drop goes to the same window and has to replace the first archive: the tree
        // then shows "top.bin" alone, without "f".
        QVERIFY(drop(window.form, {QUrl::fromLocalFile(path(bundle))}));
        QCOMPARE(topLevel(window.form), QStringLiteral("top.bin"));
        QCOMPARE(window.form.windowTitle(), QStringLiteral("Tarnvik 1.0 - BUNDLE.000"));
    }

    void dropsThatAreNoOneFileAreRefused_data() {
        QTest::addColumn<QList<QUrl>>("urls");
        // Each of the two would open if dropped alone, so it is their number that is refused.
        QTest::newRow("two files")
            << QList<QUrl>{QUrl::fromLocalFile(path(bundle)), QUrl::fromLocalFile(path(dataFile))};
        // The last part of the address is a valid Bundle name, so a check of the name alone would
        // let it through.
        QTest::newRow("web address") << QList<QUrl>{QUrl("http://example.org/BUNDLE.000")};
        QTest::newRow("nothing") << QList<QUrl>{};
    }

    void dropsThatAreNoOneFileAreRefused() {
        QFETCH(QList<QUrl>, urls);
        WindowFixture window;
        QVERIFY(!drop(window.form, urls));
        // Being refused is not enough; nothing may have been opened on the way.
        QVERIFY(window.form.archive().tree().empty());
    }

    void droppedFileWithoutKindIsAnError() {
        WindowFixture window;
        // The drop itself is taken, as it is one local file. Only the open fails, and that is told
        // as an error and not by refusing the drop.
        QVERIFY(drop(window.form, {QUrl::fromLocalFile(path(unnamed))}));
        // A failed QCOMPARE leaves the function, so front() is reached only when there is an error
        // to read.
        QCOMPARE(window.dialogs.errors.size(), 1);
        QVERIFY(window.dialogs.errors.front().startsWith("Cannot tell the kind of archive"));
    }
};

// The class is defined in a .cpp file, so the .moc include that follows has to stay: it brings in
// the code moc writes for Q_OBJECT.
TARNVIK_WINDOW_TEST_MAIN(OpenFromAnywhereTest)
#include "OpenFromAnywhereTest.moc"
