/*
 * Runs seven test suites in turn under one QApplication, as a process may hold only one. A failing
 * suite does not keep the later ones from running, and the exit code is the sum of their results,
 * zero when each returned zero.
 */
#include <QApplication>
#include <QLocale>

int runMainWindowTests(int argc, char** argv);
int runEntryListTests(int argc, char** argv);
int runSaveAsTests(int argc, char** argv);
int runSaveAsFaultTests(int argc, char** argv);
int runInstallFolderTests(int argc, char** argv);
int runDesktopLookTests(int argc, char** argv);
int runAccessibilityTests(int argc, char** argv);

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    // Names sort by the user's locale; the tests fix one.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    int failures = 0;
    for (auto run : {runMainWindowTests, runEntryListTests, runSaveAsTests, runSaveAsFaultTests,
                     runInstallFolderTests, runDesktopLookTests, runAccessibilityTests})
        failures += run(argc, argv);
    return failures;
}
