#pragma once

#include "archive/ArchiveKind.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QString>
#include <optional>

namespace tarnvik::ui {

// The window's command line, `tarnvik [--kind bundle|data] [ARCHIVE]`.
class StartArguments {
public:
    StartArguments();

    // Reads the arguments (the program's name first); the message to end
    // with if they make no sense.
    std::optional<QString> parse(const QStringList& arguments);

    bool helpAsked() const { return parser_.isSet(QStringLiteral("help")); }
    bool helpAllAsked() const { return parser_.isSet(QStringLiteral("help-all")); }
    bool versionAsked() const { return parser_.isSet(QStringLiteral("version")); }
    // Prints the help or the version and ends the program.
    [[noreturn]] void showHelp() { parser_.showHelp(0); }
    [[noreturn]] void showVersion() { parser_.showVersion(); }
    // Prints the help with Qt's own options, which only the application
    // object knows, and ends the program.
    void showHelpAll(const QStringList& arguments) { parser_.process(arguments); }

    // Empty when none was given.
    const QString& archive() const { return archive_; }
    // None: the archive's name decides.
    std::optional<ArchiveKind> kind() const { return kind_; }

private:
    QCommandLineParser parser_;
    QCommandLineOption kindOption_;
    QString archive_;
    std::optional<ArchiveKind> kind_;
};

// Answers --help, --help-all and --version, and a command line that makes no
// sense, and ends the program; returns when none of these is given. Needs no
// display, which the window's application object cannot start without.
void answerHelpOrVersion(int& argc, char** argv);

// Tells what makes no sense on the command line, as GNU programs do, and ends
// the program with status 2.
[[noreturn]] void endWithUsageError(const QString& error);

} // namespace tarnvik::ui
