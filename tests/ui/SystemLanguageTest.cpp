#include "ErrorBox.h"
#include "QtPath.h"
#include "WindowFixture.h"
#include "archive/ArchiveError.h"
#include "archive/Platform.h"
#include "fixture/TempDir.h"

#include <QApplication>
#include <QTest>

using namespace tarnvik;
using namespace tarnvik::fixture;
using namespace tarnvik::ui;
using namespace tarnvik::ui::test;

namespace {

// The system's own reasons in each language these tests are run in (ctest
// runs them once per language, the user's locale set in the environment),
// as the C library's catalogues and Windows's (Wine's) tables have them.
struct Reasons {
    QLocale::Language language;
    QString fileNotFound;
    // Where the system's reasons are POSIX's.
    QString permissionDenied;
};

const Reasons& reasonsInUsersLanguage() {
    static const std::vector<Reasons> known{
#ifdef _WIN32
        {QLocale::German, QStringLiteral("Datei nicht gefunden"), {}},
        {QLocale::French, QStringLiteral("Fichier introuvable"), {}},
#else
        {QLocale::German, QStringLiteral("Datei oder Verzeichnis nicht gefunden"),
         QStringLiteral("Keine Berechtigung")},
        {QLocale::French, QStringLiteral("Aucun fichier ou dossier de ce type"),
         QStringLiteral("Permission non accord\u00e9e")},
#endif
    };
    const QLocale::Language language = QLocale::system().language();
    for (const Reasons& reasons : known)
        if (reasons.language == language)
            return reasons;
    qFatal("no reasons known in %s: run this test in German or French",
           qPrintable(QLocale::languageToString(language)));
}

} // namespace

class SystemLanguageTest : public QObject {
    Q_OBJECT

private slots:
    // The window's own message and the system's reason after it: the
    // reason in the user's language, not English.
    void aFailedOpenGivesTheSystemsReasonInTheUsersLanguage() {
        const Reasons& reasons = reasonsInUsersLanguage();
        TempDir dir;
        WindowFixture window;
        const std::filesystem::path missing = dir / "missing.000";
        window.open(missing, 1);
        QCOMPARE(window.dialogs.errors,
                 QStringList{QStringLiteral("Cannot open file %1.\n%2.")
                                 .arg(shownPath(missing), reasons.fileNotFound)});
    }

    // Accents come through whole, whatever the locale's own character set.
    void aReasonKeepsItsAccents() {
        const Reasons& reasons = reasonsInUsersLanguage();
        if (reasons.permissionDenied.isEmpty())
            QSKIP("the system's reasons are not POSIX's");
        const ArchiveError error =
            ArchiveError::cannotOpen("x", std::make_error_code(std::errc::permission_denied));
        QCOMPARE(errorText(error),
                 QStringLiteral("Cannot open file x.\n%1.").arg(reasons.permissionDenied));
    }
};

// As the window starts: the system's reasons follow the user's language.
int main(int argc, char** argv) {
    platform::systemMessagesInUserLanguage();
    QApplication application(argc, argv);
    SystemLanguageTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "SystemLanguageTest.moc"
