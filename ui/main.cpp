#include "Application.h"
#include "QtDialogProvider.h"
#include "StartArguments.h"
#include "UnitMain.h"

#include <cstdio>

int main(int argc, char* argv[]) {
    tarnvik::ui::answerHelpOrVersion(argc, argv);
    tarnvik::ui::Application application(argc, argv);
    tarnvik::ui::StartArguments start;
    if (const std::optional<QString> error = start.parse(QCoreApplication::arguments())) {
        std::fprintf(stderr, "tarnvik: %s\nTry 'tarnvik --help'.\n", qPrintable(*error));
        return 2;
    }
    if (start.helpAsked())
        start.showHelp();
    if (start.versionAsked())
        start.showVersion();
    tarnvik::ui::QtDialogProvider dialogs;
    tarnvik::ui::TFormMain FormMain(dialogs);
    FormMain.show();
    if (!start.archive().isEmpty())
        FormMain.openArchiveFile(start.archive(), start.kind());
    return application.exec();
}
