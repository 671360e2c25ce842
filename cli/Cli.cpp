/*
 * Runs one command of tarnvik-cli and turns the way it ended into an exit status. `run` parses the
 * arguments, answers help and version itself and hands each other command to its own function,
 * with a Progress that writes to `err`. `runCli` wraps it, so that an exception leaving a command
 * becomes a message and status 2.
 */
#include "Cli.h"

#include "CommandLine.h"
#include "DiffCommand.h"
#include "ExtractCommand.h"
#include "FindCommand.h"
#include "ListCommand.h"
#include "MountCommand.h"
#include "NameText.h"
#include "Progress.h"
#include "ReplaceCommand.h"
#include "TerminalColumns.h"

#include <new>

namespace tarnvik::cli {

namespace {

// The statuses chosen here; a command's own result is passed on unchanged, so 1 can come only from
// there.
enum ExitStatus { Success = 0, UsageOrFailure = 2 };

int run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
        bool errIsTerminal) {
    CommandLine line;
    try {
        line = parseCommandLine(args);
    } catch (const UsageError& error) {
        std::string message = "tarnvik-cli: ";
        appendShownText(message, error.what());
        err << message << "\nTry 'tarnvik-cli --help' for more information.\n";
        return UsageOrFailure;
    }
    if (line.command == Command::Help) {
        out << helpText();
        return Success;
    }
    if (line.command == Command::Version) {
        out << "tarnvik-cli " TARNVIK_VERSION "\n"
               "Copyright (C) 2026 The Tarnvik developers\n"
               "License MIT: <https://opensource.org/licenses/MIT>.\n"
               "This is free software: you are free to change and redistribute it.\n"
               "There is NO WARRANTY, to the extent permitted by law.\n";
        return Success;
    }

    Progress progress(err, errIsTerminal, stderrColumns);
    if (line.command == Command::List)
        return listArchive(line, out, progress);
    if (line.command == Command::Extract)
        return extractArchive(line, out, progress);
    if (line.command == Command::Diff)
        return diffArchives(line, out, progress);
    if (line.command == Command::Replace)
        return replaceEntries(line, out, progress);
    if (line.command == Command::Find)
        return findInArchives(line, out, progress);
    // Mount is what remains after the tests above. A new command needs its own test before this
    // line, or it would end up mounting.
    return mountArchive(line, progress);
}

int failed(std::ostream& err, std::string_view reason) {
    std::string message = "tarnvik-cli: ";
    appendShownText(message, reason);
    err << message << '\n';
    err.flush();
    return UsageOrFailure;
}

} // namespace

int runCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
           bool errIsTerminal) {
    // std::bad_alloc derives from std::exception, so its handler has to stand first to be reached.
    try {
        return run(args, out, err, errIsTerminal);
    } catch (const std::bad_alloc&) {
        // Making a message could fail the same way: only fixed text here.
        err << "tarnvik-cli: out of memory\n";
        err.flush();
        return UsageOrFailure;
    } catch (const std::exception& error) {
        return failed(err, error.what());
    } catch (...) {
        return failed(err, "unexpected error");
    }
}

} // namespace tarnvik::cli
