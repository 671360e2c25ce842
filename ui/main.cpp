#include "Application.h"
#include "QtDialogProvider.h"
#include "UnitMain.h"

#include <QCommandLineParser>
#include <cstdio>
#include <cstdlib>
#include <optional>

namespace {

struct StartArguments {
    QString archive;
    std::optional<tarnvik::ArchiveKind> kind;
};

// `tarnvik [--kind bundle|data] [ARCHIVE]`. --help, --version and a line
// that makes no sense end the program here, as with any command-line tool.
StartArguments parseArguments(const QStringList& arguments) {
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Look into Rogue Squadron's Bundle archives and Data files."));
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption kindOption(
        QStringLiteral("kind"),
        QStringLiteral("The archive's kind, bundle or data. Without it the name decides: "
                       "BUNDLE.nnn is a Bundle archive, *.dat a Data file."),
        QStringLiteral("bundle|data"));
    parser.addOption(kindOption);
    parser.addPositionalArgument(QStringLiteral("ARCHIVE"), QStringLiteral("The archive to open."),
                                 QStringLiteral("[ARCHIVE]"));
    parser.process(arguments);

    const auto fail = [](const QString& message) {
        std::fprintf(stderr, "tarnvik: %s\n", qPrintable(message));
        std::exit(2);
    };
    StartArguments start;
    const QStringList positional = parser.positionalArguments();
    if (positional.size() > 1)
        fail(QStringLiteral("one ARCHIVE at most, not '%1' too").arg(positional[1]));
    if (!positional.isEmpty())
        start.archive = positional.front();
    if (parser.isSet(kindOption)) {
        const QString value = parser.value(kindOption);
        start.kind = tarnvik::archiveKindFromOption(value.toStdString());
        if (!start.kind)
            fail(QStringLiteral("--kind takes bundle or data, not '%1'").arg(value));
    }
    return start;
}

} // namespace

int main(int argc, char* argv[]) {
    tarnvik::ui::Application application(argc, argv);
    const StartArguments start = parseArguments(QCoreApplication::arguments());
    tarnvik::ui::QtDialogProvider dialogs;
    tarnvik::ui::TFormMain FormMain(dialogs);
    FormMain.show();
    if (!start.archive.isEmpty())
        FormMain.openArchiveFile(start.archive, start.kind);
    return application.exec();
}
