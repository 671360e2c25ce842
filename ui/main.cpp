/*
 * Settles the command line, then builds the one window, opens an archive named at start, and hands
 * control to the event loop. Arguments are parsed and acted on before any window exists.
 */
#include "Application.h"
#include "CloseOnSignal.h"
#include "LeftoverDragFolders.h"
#include "QtDialogProvider.h"
#include "StartArguments.h"
#include "Translations.h"
#include "UnitMain.h"
#include "archive/Platform.h"

int main(int argc, char* argv[]) {
    // The window shows the system's reasons in the user's language; the tool
    // keeps them English.
    tarnvik::platform::systemMessagesInUserLanguage();
    tarnvik::ui::answerHelpOrVersion(argc, argv);
    tarnvik::ui::Application application(argc, argv);
    tarnvik::ui::StartArguments start;
    if (const std::optional<QString> error = start.parse(QCoreApplication::arguments()))
        tarnvik::ui::endWithUsageError(*error);
    if (start.helpAsked())
        start.showHelp();
    if (start.versionAsked())
        start.showVersion();
    tarnvik::ui::installTranslations(application);
    tarnvik::ui::removeLeftoverDragFolders();
    // Declared before the window, which keeps a reference to it: locals are destroyed in reverse
    // order, so the window goes first.
    tarnvik::ui::QtDialogProvider dialogs;
    tarnvik::ui::TFormMain FormMain(dialogs);
    tarnvik::ui::closeOnSignals(FormMain);
    FormMain.show();
    if (!start.archive().isEmpty())
        FormMain.openArchiveFile(start.archive(), start.kind());
    return application.exec();
}
