/*
 * Reads the command line and answers the lines that end the program without a window. parse()
 * stores the archive and the kind and hands back an error text, leaving it to the caller what to
 * do with it. answerHelpOrVersion() reads the line with a core application first and, where that
 * reading fails or --help-all is asked, once more with a full one.
 */
#include "StartArguments.h"

#include "Application.h"

#include <QCoreApplication>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace tarnvik::ui {

StartArguments::StartArguments()
    : kindOption_(QStringLiteral("kind"),
                  QStringLiteral("The archive's kind, bundle or data. Without it the name "
                                 "decides: BUNDLE.nnn is a Bundle archive, *.dat a Data file."),
                  QStringLiteral("bundle|data")) {
    parser_.setApplicationDescription(
        QStringLiteral("Look into Rogue Squadron's Bundle archives and Data files."));
    parser_.addHelpOption();
    parser_.addVersionOption();
    parser_.addOption(kindOption_);
    parser_.addPositionalArgument(QStringLiteral("ARCHIVE"), QStringLiteral("The archive to open."),
                                  QStringLiteral("[ARCHIVE]"));
}

std::optional<QString> StartArguments::parse(const QStringList& arguments) {
    if (!parser_.parse(arguments))
        return parser_.errorText();
    const QStringList positional = parser_.positionalArguments();
    // The parser itself takes any number of positional arguments, so the limit is kept here:
    // `a.dat b.dat` is refused, and the message names b.dat.
    if (positional.size() > 1)
        return QStringLiteral("one ARCHIVE at most, not '%1' too").arg(positional[1]);
    archive_ = positional.value(0);
    if (parser_.isSet(kindOption_)) {
        const QString value = parser_.value(kindOption_);
        kind_ = archiveKindFromOption(value.toStdString());
        if (!kind_)
            return QStringLiteral("--kind takes bundle or data, not '%1'").arg(value);
    }
    return std::nullopt;
}

void endWithUsageError(const QString& error) {
    std::fprintf(stderr, "tarnvik: %s\nTry 'tarnvik --help'.\n", qPrintable(error));
    std::exit(2);
}

void answerHelpOrVersion(int& argc, char** argv) {
    {
        // The braces end this object before the next is made, as Qt allows one application object
        // at a time.
        const QCoreApplication core(argc, argv);
        nameApplication();
        StartArguments start;
        // The outcome is kept for later, so that `--help` beside an unknown option still prints
        // the help.
        const bool understood = !start.parse(QCoreApplication::arguments());
        if (start.helpAsked())
            start.showHelp();
        if (start.versionAsked())
            start.showVersion();
        if (understood && !start.helpAllAsked())
            return;
    }
    // Qt's own options (-platform, -style, ...) are known only to the
    // application object, so a line it may explain is read again once one has
    // taken them from a copy of it. The minimal platform draws nowhere and so
    // needs no display.
    std::vector<char*> copy(argv, argv + argc + 1);
    // Qt keeps referring to the count and the array, so both are declared outside the block and
    // outlive the application object.
    int copyCount = argc;
    // qgetenv() gives an empty result both for an unset variable and for one set to nothing; the
    // optional tells them apart, so that either can be restored.
    const std::optional<QByteArray> platform =
        qEnvironmentVariableIsSet("QT_QPA_PLATFORM")
            ? std::optional<QByteArray>(qgetenv("QT_QPA_PLATFORM"))
            : std::nullopt;
    qputenv("QT_QPA_PLATFORM", "minimal");
    {
        const Application application(copyCount, copy.data());
        StartArguments start;
        const std::optional<QString> error = start.parse(QCoreApplication::arguments());
        if (start.helpAllAsked())
            start.showHelpAll(QCoreApplication::arguments());
        if (error)
            endWithUsageError(*error);
    }
    if (platform)
        qputenv("QT_QPA_PLATFORM", *platform);
    else
        qunsetenv("QT_QPA_PLATFORM");
}

} // namespace tarnvik::ui
