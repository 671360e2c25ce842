#include "CommandLine.h"

#include <algorithm>
#include <optional>

namespace tarnvik::cli {

namespace {

constexpr std::string_view Usage =
    "Usage: tarnvik-cli list    [--kind bundle|data] [--json] ARCHIVE\n"
    "       tarnvik-cli extract [--kind bundle|data] [-o DIR] [--overwrite] ARCHIVE [PATH...]\n"
    "       tarnvik-cli --help | --version\n";

constexpr std::string_view Help =
    "\n"
    "Lists and extracts the files stored in the archives of the game Rogue\n"
    "Squadron: Bundle archives (BUNDLE.000, BUNDLE.001, ...) and Data files (*.DAT).\n"
    "\n"
    "Commands:\n"
    "  list      Print every folder and file in tree order: size in decimal, offset\n"
    "            in hexadecimal and path, then a total line. With --json print JSON\n"
    "            Lines instead, one object per entry with its depth, name and kind,\n"
    "            and for a file its size and offset.\n"
    "  extract   Write the stored bytes of the selected files below DIR, recreating\n"
    "            the archive's folders. With no PATH, every file. A PATH names a file\n"
    "            or a folder by its names joined with \"/\", as list shows them; a\n"
    "            folder selects everything below it.\n"
    "\n"
    "Options:\n"
    "  --kind bundle|data  The archive's kind. Without it the name decides:\n"
    "                      BUNDLE.nnn is a Bundle archive, NAME.DAT a Data file\n"
    "                      (any case).\n"
    "  --json              list: print JSON Lines.\n"
    "  -o DIR              extract: write below DIR (made if missing) instead of\n"
    "                      the current folder.\n"
    "  --overwrite         extract: replace files that already exist; without it\n"
    "                      they are kept and the entry is skipped.\n"
    "\n"
    "Names are Windows-1252 text, shown and written as UTF-8. On disk, a name that\n"
    "is empty, \".\" or \"..\", or holds \"/\", \"\\\" or a NUL byte is written with its\n"
    "\"%\", \"/\", \"\\\" and NUL bytes as %25, %2F, %5C and %00; \".\" as %2E, \"..\" as\n"
    "%2E%2E and the empty name as %EMPTY. When two entries of one folder would get\n"
    "the same name, the later one is written as NAME~2.EXT (then ~3, ...). Each such\n"
    "name is reported on stderr. A file is written under a temporary name first, so\n"
    "an entry that cannot be read in full leaves no file behind.\n"
    "\n"
    "Exit status: 0 success; 1 an entry was skipped or failed, a PATH matched\n"
    "nothing or the archive's directory ends early; 2 a usage error or an archive\n"
    "that cannot be opened.\n";

struct Parser {
    explicit Parser(const std::vector<std::string>& arguments) : args(arguments) {}

    const std::vector<std::string>& args;
    std::size_t next = 1;
    CommandLine line;
    std::optional<ArchiveKind> kind;
    std::vector<std::string> positional;

    std::string value(std::string_view option) {
        if (next >= args.size())
            throw UsageError("option " + std::string(option) + " needs a value");
        return args[next++];
    }

    void option(const std::string& arg) {
        if (arg == "--kind" || arg.starts_with("--kind=")) {
            const std::string given = arg == "--kind" ? value(arg) : arg.substr(7);
            kind = archiveKindFromOption(given);
            if (!kind)
                throw UsageError("--kind takes bundle or data, not '" + given + "'");
        } else if (arg == "--json" && line.command == Command::List) {
            line.json = true;
        } else if (arg == "-o" && line.command == Command::Extract) {
            line.outputDir = value(arg);
            if (line.outputDir.empty())
                throw UsageError("-o needs a folder name");
        } else if (arg == "--overwrite" && line.command == Command::Extract) {
            line.overwrite = true;
        } else {
            throw UsageError("unknown option '" + arg + "' for " + args[0]);
        }
    }

    void parseArguments() {
        while (next < args.size()) {
            const std::string& arg = args[next++];
            if (arg == "--") {
                positional.insert(positional.end(), args.begin() + static_cast<long>(next),
                                  args.end());
                break;
            }
            if (arg.size() > 1 && arg[0] == '-')
                option(arg);
            else
                positional.push_back(arg);
        }
    }

    void takePositional() {
        if (positional.empty())
            throw UsageError("no ARCHIVE given");
        line.archive = positional.front();
        line.paths.assign(positional.begin() + 1, positional.end());
        if (line.command == Command::List && !line.paths.empty())
            throw UsageError("list takes one ARCHIVE, not '" + line.paths.front() + "'");
        if (!kind)
            kind = archiveKindFromName(line.archive);
        if (!kind)
            throw UsageError("cannot tell the kind of '" + line.archive +
                             "' from its name; give --kind bundle or --kind data");
        line.kind = *kind;
    }
};

} // namespace

CommandLine parseCommandLine(const std::vector<std::string>& args) {
    if (args.empty())
        throw UsageError("no command given");
    const auto optionsEnd = std::find(args.begin(), args.end(), "--");
    if (std::find(args.begin(), optionsEnd, "--help") != optionsEnd)
        return {};
    if (args.size() == 1 && args[0] == "--version") {
        CommandLine version;
        version.command = Command::Version;
        return version;
    }
    Parser parser(args);
    if (args[0] == "list")
        parser.line.command = Command::List;
    else if (args[0] == "extract")
        parser.line.command = Command::Extract;
    else
        throw UsageError("unknown command '" + args[0] + "'");
    parser.parseArguments();
    parser.takePositional();
    return parser.line;
}

std::string_view usageText() {
    return Usage;
}

std::string_view helpText() {
    static const std::string text = std::string(Usage) + std::string(Help);
    return text;
}

} // namespace tarnvik::cli
