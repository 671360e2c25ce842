/*
 * Finds the catalogues for the user's language and installs them, with a translator of its own for
 * each one found.
 */
#include "Translations.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace tarnvik::ui {

namespace {

// The first folder that holds the catalogue for one of the user's languages.
void installCatalogue(QCoreApplication& application, const QString& catalogue) {
    // The application owns the translator, which must live as long as texts are looked up in it;
    // one that loaded nothing is deleted below.
    auto* translator = new QTranslator(&application);
    for (const QString& folder : translationFolders()) {
        if (translator->load(QLocale(), catalogue, QStringLiteral("_"), folder)) {
            application.installTranslator(translator);
            return;
        }
    }
    delete translator;
}

} // namespace

// applicationDirPath() needs the application object, so this is to be called only once there is
// one.
QStringList translationFolders() {
    return {QStringLiteral(":/i18n"),
            QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("translations")),
            QLibraryInfo::path(QLibraryInfo::TranslationsPath)};
}

void installTranslations(QCoreApplication& application) {
    installCatalogue(application, QStringLiteral("tarnvik"));
    installCatalogue(application, QStringLiteral("qtbase"));
}

} // namespace tarnvik::ui
