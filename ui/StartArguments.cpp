#include "StartArguments.h"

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

} // namespace tarnvik::ui
