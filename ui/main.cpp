#include "Application.h"
#include "QtDialogProvider.h"
#include "UnitMain.h"

int main(int argc, char* argv[]) {
    tarnvik::ui::Application application(argc, argv);
    tarnvik::ui::QtDialogProvider dialogs;
    tarnvik::ui::TFormMain FormMain(dialogs);
    FormMain.show();
    return application.exec();
}
