#include "StartArguments.h"

#include "Application.h"

#include <QCoreApplication>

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

void answerHelpOrVersion(int& argc, char** argv) {
    {
        const QCoreApplication core(argc, argv);
        nameApplication();
        StartArguments start;
        // Qt's own options (-platform, -style, ...) are not known here: a line
        // holding them is read again once the application object took them.
        start.parse(QCoreApplication::arguments());
        if (start.helpAsked())
            start.showHelp();
        if (start.versionAsked())
            start.showVersion();
        if (!start.helpAllAsked())
            return;
    }
    // The minimal platform draws nowhere and so needs no display.
    qputenv("QT_QPA_PLATFORM", "minimal");
    const Application application(argc, argv);
    StartArguments start;
    start.showHelpAll(QCoreApplication::arguments());
}

} // namespace tarnvik::ui
