/*
 * Turns the argument list into a CommandLine, or throws UsageError with the text to show.
 * parseCommandLine picks the command from the first argument and gives the rest to a Parser, whose
 * option table depends on that command. The Parser works in two steps: getopt_long scans
 * everything, storing options, plain arguments and the first error; then the plain arguments are
 * given their roles and checked against the options. The scan uses getopt's global variables
 * (optind, optarg, optopt), so two parses must not run at the same time.
 */
#include "CommandLine.h"

#include "NameText.h"
#include "PathArgument.h"

#include <algorithm>
#include <getopt.h>
#include <optional>
#include <span>

namespace tarnvik::cli {

namespace {

constexpr std::string_view Usage =
    "Usage: tarnvik-cli list    [--kind bundle|data] [--json] [--hash] ARCHIVE\n"
    "       tarnvik-cli extract [--kind bundle|data] [-o DIR] [--overwrite] [-v]\n"
    "                           ARCHIVE [PATH...]\n"
    "       tarnvik-cli diff    [--kind K] [--kind-old K] [--kind-new K] [--json] OLD NEW\n"
    "       tarnvik-cli replace [--kind K] (-o OUT | --in-place [--no-backup])\n"
    "                           ARCHIVE PATH=FILE...\n"
    "       tarnvik-cli replace [--kind K] (-o OUT | --in-place [--no-backup] | --dry-run)\n"
    "                           [--json] ARCHIVE --from DIR\n"
    "       tarnvik-cli find    [--kind K] [--json] PATTERN PATH...\n"
    "       tarnvik-cli mount   [--kind K] [-f] ARCHIVE MOUNTPOINT\n"
    "       tarnvik-cli --help | --version\n";

constexpr std::string_view Help =
    "\n"
    "Lists and extracts the files stored in the archives of the game Rogue\n"
    "Squadron: Bundle archives (BUNDLE.000, BUNDLE.001, ...) and Data files (*.DAT).\n"
    "\n"
    "Commands:\n"
    "  list      Print every folder and file in tree order: size in decimal, offset\n"
    "            in hexadecimal and path, then a total line. In a path a \"\\\" in a\n"
    "            name shows as \"\\\\\", a \"/\" or \"#\" in a name and control\n"
    "            characters as \\xNN, so each line names one entry (PATH#N is the\n"
    "            Nth file of a path held by several). A path longer than 256 bytes\n"
    "            shows \"\\[N]/\" in place of its first N folders: the path of the\n"
    "            last folder listed before it at depth N. With --json print JSON\n"
    "            Lines instead, one object per entry with its depth, name and kind,\n"
    "            and for a file its size and offset.\n"
    "  extract   Write the stored bytes of the selected files below DIR, recreating\n"
    "            the archive's folders. With no PATH, every file. A PATH names a file\n"
    "            or a folder as list shows it, \"\\\\\" and \\xNN included; a leading\n"
    "            \"./\" or \"/\", a trailing \"/\" and doubled \"/\" do not matter. A\n"
    "            folder selects everything below it, PATH#N the Nth file of PATH.\n"
    "  diff      Compare the files of OLD and NEW by path and print what differs:\n"
    "            \"only in OLD\", \"only in NEW\", \"changed\" (other size or\n"
    "            SHA-256) and \"moved\" (the same bytes under another path). The\n"
    "            entries of a path held by several are paired in order. With\n"
    "            --json print JSON Lines. Exit status 0 when the same, 1 when they\n"
    "            differ, 2 on trouble.\n"
    "  replace   Write a copy of ARCHIVE in which the file PATH holds the bytes of\n"
    "            FILE, for each PATH=FILE. Every other byte stays as it was: bytes\n"
    "            that fit are written over the entry's own, longer ones at the end\n"
    "            of the archive, and only the entry's size and offset fields change.\n"
    "            Where a path is held by several files, PATH#2 names the second\n"
    "            (#1 the first); write a \"=\" or \"#\" in PATH as \\x3D or \\x23.\n"
    "            A folder, a PATH that matches nothing or several files, a\n"
    "            directory that ends early or an entry beyond 4 GiB writes nothing.\n"
    "            With --from DIR, DIR is laid out as extract of the whole archive\n"
    "            writes it: every entry whose file there differs takes its bytes,\n"
    "            in one write, and the report lists each \"replace\", \"same\" and\n"
    "            \"no entry\" (a file no entry is written as, never added).\n"
    "  find      Print the folders and files whose names match PATTERN, in each\n"
    "            archive PATH and in every archive below each folder PATH whose\n"
    "            name says its kind, folders walked in name order. PATTERN is part\n"
    "            of a name in any case, or with \"*\" and \"?\" a pattern for the\n"
    "            whole name (\"*.bmp\"). Each line is \"ARCHIVE: PATH  (size N,\n"
    "            offset XXXXXXXX)\"; with --json, JSON Lines. Exit status 0 when\n"
    "            something matched, 1 when nothing did, 2 on trouble: an archive\n"
    "            that cannot be read is reported and the search goes on.\n"
    "  mount     Show ARCHIVE at MOUNTPOINT as a read-only file system (FUSE),\n"
    "            holding the folders and files extract writes. It goes to the\n"
    "            background once mounted, or stays in the foreground with -f;\n"
    "            \"fusermount3 -u MOUNTPOINT\", Ctrl+C, SIGTERM or SIGHUP unmount\n"
    "            it.\n"
    "\n"
    "Options:\n"
    "  --kind bundle|data  The archive's kind. Without it the name decides:\n"
    "                      BUNDLE.nnn is a Bundle archive, NAME.DAT a Data file\n"
    "                      (any case). find reads the archives it is given as\n"
    "                      K, and below folders only archives named as K.\n"
    "  --json              list, diff, find, replace --from: print JSON Lines.\n"
    "  --hash              list: add each file's SHA-256.\n"
    "  --kind-old K, --kind-new K\n"
    "                      diff: the kind of OLD or NEW alone.\n"
    "  -o OUT              replace: write the new archive to OUT, which must not\n"
    "                      be ARCHIVE.\n"
    "  --in-place          replace: put the new archive in ARCHIVE's place once it\n"
    "                      is whole, keeping the old one as ARCHIVE.orig, which\n"
    "                      must not exist yet.\n"
    "  --no-backup         replace --in-place: keep no ARCHIVE.orig.\n"
    "  --from DIR          replace: put back the files of DIR that differ from\n"
    "                      their entries, DIR laid out as extract writes it.\n"
    "  --dry-run           replace --from: report what would be replaced and\n"
    "                      write nothing.\n"
    "  -f, --foreground    mount: stay in the foreground until unmounted.\n"
    "  -o DIR, --output=DIR\n"
    "                      extract: write below DIR (made if missing) instead of\n"
    "                      the current folder.\n"
    "  --overwrite         extract: replace files that already exist; without it\n"
    "                      they are kept and the entry is skipped.\n"
    "  -v, --verbose       extract: print each file's path in the archive, as list\n"
    "                      shows it, when the file is written.\n"
    "  -h, --help          Print this help.\n"
    "  --version           Print the version.\n"
    "  --                  Every argument after it is ARCHIVE or PATH.\n"
    "\n"
    "Options may come before or after the other arguments, and may be shortened\n"
    "while they stay unambiguous (--out for --output).\n"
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
    "nothing or the archive's directory ends early; 2 a usage error, an archive\n"
    "that cannot be opened, or too little memory.\n";

// What getopt_long returns for an argument that is no option, and for long
// options without a short form.
enum OptionCode {
    // With "-" at the front of the short options, getopt_long returns 1 for a plain argument and
    // leaves its text in optarg.
    Positional = 1,
    // Codes from 256 up lie above every character, so a long option's code cannot be mistaken for
    // a short option's letter. refusedOption uses Kind as that border, so it must stay the lowest
    // of these codes.
    Kind = 256,
    Json,
    Overwrite,
    Version,
    Hash,
    KindOld,
    KindNew,
    InPlace,
    NoBackup,
    From,
    DryRun,
    // The letter itself, so that -f and --foreground arrive at the same case in `take`.
    Foreground = 'f'
};

// The short options start with "-", so that getopt_long hands back the other
// arguments in order (as Positional) whatever POSIXLY_CORRECT says, and then
// ":", so that a missing value reads as ':' and nothing is printed.
struct OptionTable {
    const char* shortOptions;
    // Has to end with an entry whose name is null: getopt_long stops there, and refusedOption
    // leaves out the last entry when it counts names.
    std::vector<option> longOptions;
};

// The options each command takes; before a command, only --help and --version.
OptionTable optionsFor(Command command) {
    const option help{"help", no_argument, nullptr, 'h'};
    const option kind{"kind", required_argument, nullptr, Kind};
    const option end{nullptr, 0, nullptr, 0};
    switch (command) {
    case Command::List:
        return {"-:h",
                {help,
                 kind,
                 {"json", no_argument, nullptr, Json},
                 {"hash", no_argument, nullptr, Hash},
                 end}};
    // --kind is also the start of two other names here. getopt_long prefers an exact match, so
    // --kind still works, but the shortened --kin, fine for list, is ambiguous for diff.
    case Command::Diff:
        return {"-:h",
                {help,
                 kind,
                 {"kind-old", required_argument, nullptr, KindOld},
                 {"kind-new", required_argument, nullptr, KindNew},
                 {"json", no_argument, nullptr, Json},
                 end}};
    case Command::Replace:
        return {"-:ho:",
                {help,
                 kind,
                 {"output", required_argument, nullptr, 'o'},
                 {"in-place", no_argument, nullptr, InPlace},
                 {"no-backup", no_argument, nullptr, NoBackup},
                 {"from", required_argument, nullptr, From},
                 {"dry-run", no_argument, nullptr, DryRun},
                 {"json", no_argument, nullptr, Json},
                 end}};
    case Command::Find:
        return {"-:h", {help, kind, {"json", no_argument, nullptr, Json}, end}};
    case Command::Mount:
        return {"-:hf", {help, kind, {"foreground", no_argument, nullptr, Foreground}, end}};
    case Command::Extract:
        return {"-:hvo:",
                {help,
                 kind,
                 {"output", required_argument, nullptr, 'o'},
                 {"overwrite", no_argument, nullptr, Overwrite},
                 {"verbose", no_argument, nullptr, 'v'},
                 end}};
    // Command::Help lands here, so an option that belongs to a command is refused in front of it:
    // "--json list" ends as "unknown option '--json'".
    default:
        return {"-:h", {help, {"version", no_argument, nullptr, Version}, end}};
    }
}

std::string shown(std::string_view argument) {
    std::string text;
    appendShownText(text, argument);
    return text;
}

// Reads the arguments after the command (all of them when there is none)
// with getopt_long. Every option is read before an error is raised, so that
// --help anywhere before "--" still shows the help.
class Parser {
public:
    // getopt_long wants an argv like main's: writable strings, the program name at index 0, where
    // it does not look for options, and a null at the end. The arguments are therefore copied into
    // storage_, and argv_ points into those copies. storage_ must not change after this, and a
    // copied Parser would still point into the first one's strings.
    Parser(Command command, std::string_view commandName, std::span<const std::string> args)
        : table_(optionsFor(command)), commandName_(commandName),
          storage_(args.begin(), args.end()) {
        line_.command = command;
        argv_.push_back(programName_.data());
        for (std::string& arg : storage_)
            argv_.push_back(arg.data());
        argv_.push_back(nullptr);
    }

    // Settles the outcome in a fixed order: help, then the first option error, then the plain
    // arguments. "list --bad --help" therefore shows the help. For "extract A -- -x" the scan
    // delivers A and stops at "--" with optind on "-x", which is then appended, so positional_
    // holds A and "-x". Without a "--", optind ends at the closing null and nothing is added.
    CommandLine parse() {
        readOptions();
        // The empty CommandLine stands for a request for help, so its default command has to be
        // Command::Help.
        if (help_)
            return {};
        if (!error_.empty())
            throw UsageError(error_);
        // Those after "--".
        positional_.insert(positional_.end(), argv_.begin() + optind, argv_.end() - 1);
        // Command::Help stands for no command yet.
        if (line_.command == Command::Help)
            return standAlone();
        // Runs only after the whole scan, because an option may follow the arguments it affects,
        // as in "list ARCHIVE --kind data".
        takePositional();
        return line_;
    }

private:
    void readOptions() {
        optind = 0; // a fresh scan: getopt keeps its place between calls
        opterr = 0;
        // Leaves out the closing null, which is not an argument.
        const int argc = static_cast<int>(argv_.size()) - 1;
        int code = 0;
        while ((code = getopt_long(argc, argv_.data(), table_.shortOptions,
                                   table_.longOptions.data(), nullptr)) != -1)
            take(code);
    }

    // Stores one result of getopt_long. A bad value goes to `fail` instead of being thrown, so
    // that the scan goes on and a later --help is still seen. When an option is repeated the last
    // value counts, but an error from an earlier one remains.
    void take(int code) {
        switch (code) {
        case Positional:
            // optarg points into storage_, so the pointer stays good for as long as the Parser
            // lives.
            positional_.push_back(optarg);
            return;
        case 'h':
            help_ = true;
            return;
        case Version:
            version_ = true;
            return;
        case Kind:
            takeKind(kind_, "--kind");
            return;
        case KindOld:
            takeKind(kindOld_, "--kind-old");
            return;
        case KindNew:
            takeKind(kindNew_, "--kind-new");
            return;
        case Hash:
            line_.hash = true;
            return;
        case InPlace:
            line_.inPlace = true;
            return;
        case NoBackup:
            line_.backup = false;
            return;
        case From:
            line_.fromFolder = optarg;
            // An empty name has to be refused, since takeReplacements reads an empty fromFolder as
            // --from not given.
            if (line_.fromFolder.empty())
                fail(typedOption(code) + " needs a folder name");
            return;
        case DryRun:
            line_.dryRun = true;
            return;
        case Json:
            line_.json = true;
            return;
        // Only extract and replace have this option in their tables: for replace it names a file,
        // for extract a folder.
        case 'o':
            if (line_.command == Command::Replace) {
                line_.outputFile = optarg;
                // Refused because an empty outputFile means, in the checks on replace, that -o was
                // not given.
                if (line_.outputFile.empty())
                    fail(typedOption(code) + " needs a file name");
                return;
            }
            line_.outputDir = optarg;
            if (line_.outputDir.empty())
                fail(typedOption(code) + " needs a folder name");
            return;
        case Overwrite:
            line_.overwrite = true;
            return;
        case Foreground:
            line_.foreground = true;
            return;
        case 'v':
            line_.verbose = true;
            return;
        case ':':
            // MinGW's getopt_long takes "--json=x" for a value missing too.
            if (const std::string_view typed = argv_[optind - 1];
                typed.starts_with("--") && typed.find('=') != std::string_view::npos)
                fail("option " + shown(typed.substr(0, typed.find('='))) + " takes no value");
            // A value can be missing only at the end of the arguments, so the last one holds the
            // option. "replace --out" gives "option --out needs a value", and "replace -o" takes
            // its letter from optopt.
            fail("option " + typedOption(optopt) + " needs a value");
            return;
        default:
            fail(refusedOption());
        }
    }

    // A value that is not a kind leaves `kind` null, just as if the option were absent. kindOf
    // never sees that case, because the recorded error makes `parse` throw first. The message
    // names the option in full even when the user shortened it.
    void takeKind(std::optional<ArchiveKind>& kind, std::string_view option) {
        kind = archiveKindFromOption(optarg);
        if (!kind)
            fail(std::string(option) + " takes bundle or data, not '" + shown(optarg) + "'");
    }

    // The option getopt_long just read, as the user wrote it, without a value;
    // `letter` is its short form.
    std::string typedOption(int letter) const {
        const std::string_view typed = argv_[optind - 1];
        if (typed.starts_with("--"))
            return shown(typed.substr(0, typed.find('=')));
        // Built from the letter because short options can be run together: in "-vo" without a
        // value, the argument is "-vo" but the option to name is "-o".
        return std::string("-") + static_cast<char>(letter);
    }

    // Why getopt_long refused an option: a short option it does not know sets
    // `optopt` to that letter; a long one it does not know, or one given a value
    // it does not take, is the argument just read.
    std::string refusedOption() const {
        // This test has to come before looking at the argument text. While letters remain in a
        // group, optind has not moved past it, so argv_[optind - 1] is the argument before: in
        // "list --json -xh" it is "--json" when x is refused. A known long option given a needless
        // value is not caught here: its code is either Kind or above, or a letter found in
        // shortOptions.
        const bool unknownShort =
            optopt > 0 && optopt < Kind &&
            std::string_view(table_.shortOptions).find(static_cast<char>(optopt)) ==
                std::string_view::npos;
        const std::string_view typed = argv_[optind - 1];
        if (unknownShort || !typed.starts_with("--"))
            return unknown(std::string("-") + static_cast<char>(optopt));
        const std::string_view name = typed.substr(0, typed.find('='));
        // optopt holds the code of a long option that was recognised, so only its value can be
        // wrong: "--json=x" gives "option --json takes no value". For an unknown or ambiguous name
        // it is 0.
        if (optopt != 0)
            return "option " + shown(name) + " takes no value";
        // Tells an ambiguous name from an unknown one by counting the options that begin with it,
        // the "--" cut off. "diff --kin" fits kind, kind-old and kind-new, so 3 and ambiguous;
        // "diff --zip" fits none and is unknown. The last table entry is left out, as its null
        // name cannot become a string_view.
        const auto matches = std::count_if(
            table_.longOptions.begin(), table_.longOptions.end() - 1, [&](const option& known) {
                return std::string_view(known.name).starts_with(name.substr(2));
            });
        if (matches > 1)
            return "option " + shown(name) + " is ambiguous";
        return unknown(name);
    }

    // Adds the command when there is one: "unknown option '--zip' for diff", but only "unknown
    // option '--zip'" before any command.
    std::string unknown(std::string_view option) const {
        std::string message = "unknown option '" + shown(option) + "'";
        if (!commandName_.empty())
            message += " for " + std::string(commandName_);
        return message;
    }

    // Keeps the first error and drops later ones, so the user hears about the leftmost mistake. An
    // empty error_ means no error, so `message` must not be empty.
    void fail(const std::string& message) {
        if (error_.empty())
            error_ = message;
    }

    // Handles a line that starts with "-" and so names no command, where --version alone is
    // accepted. A lone "-" is a plain argument to getopt_long and ends as "unknown command '-'";
    // "--version list" is refused because of the extra word.
    CommandLine standAlone() const {
        const auto& positional = positional_;
        if (!version_)
            throw UsageError(positional.empty() ? "no command given"
                                                : "unknown command '" + shown(positional[0]) + "'");
        if (!positional.empty())
            throw UsageError("--version takes nothing after it, not '" + shown(positional[0]) +
                             "'");
        CommandLine version;
        version.command = Command::Version;
        return version;
    }

    // Gives the plain arguments their roles. diff and find branch off first, as they do not follow
    // the pattern of one ARCHIVE and then the rest.
    void takePositional() {
        if (line_.command == Command::Diff)
            return takeDiffArchives();
        if (line_.command == Command::Find)
            return takeSearch();
        const std::span<char* const> positional = positional_;
        // Has to come before the calls below: front() and subspan(1) both need at least one
        // element.
        if (positional.empty())
            throw UsageError("no ARCHIVE given");
        if (line_.command == Command::Replace)
            takeReplacements(positional.subspan(1));
        line_.archive = positional.front();
        if (line_.command == Command::List && positional.size() > 1)
            throw UsageError("list takes one ARCHIVE, not '" + shown(positional[1]) + "'");
        if (line_.command == Command::Mount)
            takeMountPoint(positional.subspan(1));
        // Without a PATH, line_.paths stays empty, which stands for every file.
        if (line_.command == Command::Extract)
            for (const char* path : positional.subspan(1))
                line_.paths.push_back(readPathChoice(path));
        // Left to the end so that a surplus or malformed argument is reported before an archive
        // name that does not tell its kind: "list foo bar" complains about 'bar', not about foo.
        line_.kind = kindOf(line_.archive, kind_, "--kind");
    }

    void takeDiffArchives() {
        // Past this test both archives exist; in the message, a count that is neither 2 nor less
        // is at least 3, so index 2 is there to show.
        if (positional_.size() != 2)
            throw UsageError(positional_.size() < 2
                                 ? "diff takes two archives, OLD and NEW"
                                 : "diff takes two archives, not '" + shown(positional_[2]) + "'");
        line_.archive = positional_[0];
        line_.newArchive = positional_[1];
        // For each side its own option wins, then --kind, then the file name. With "--kind data
        // --kind-new bundle", OLD is read as data and NEW as bundle, whatever they are called.
        line_.kind = kindOf(line_.archive, kindOld_ ? kindOld_ : kind_, "--kind-old");
        line_.newKind = kindOf(line_.newArchive, kindNew_ ? kindNew_ : kind_, "--kind-new");
    }

    void takeSearch() {
        if (positional_.size() < 2)
            throw UsageError("find takes a PATTERN and at least one archive or folder");
        line_.pattern = positional_.front();
        // Empty text is part of every name, so an empty PATTERN would match everything.
        if (line_.pattern.empty())
            throw UsageError("find takes a PATTERN that is not empty");
        line_.searched.assign(positional_.begin() + 1, positional_.end());
        // Stays optional and skips kindOf, since what is searched may be folders, whose names need
        // not tell a kind.
        line_.givenKind = kind_;
    }

    void takeMountPoint(std::span<char* const> arguments) {
        if (arguments.size() != 1)
            throw UsageError(arguments.empty()
                                 ? "mount takes an ARCHIVE and a MOUNTPOINT"
                                 : "mount takes one MOUNTPOINT, not '" + shown(arguments[1]) + "'");
        line_.mountPoint = arguments.front();
    }

    // The --from form is split off first because --dry-run and --json are allowed only there. What
    // follows checks the options before it reads a single PATH=FILE.
    void takeReplacements(std::span<char* const> arguments) {
        if (!line_.fromFolder.empty())
            return takeFolderReplacement(arguments);
        if (line_.dryRun)
            throw UsageError("--dry-run goes with --from");
        if (line_.json)
            throw UsageError("--json goes with --from");
        // Equal sides mean both places were given or neither: with --in-place and -o both are
        // true, with none both are false. The message tells the two cases apart by inPlace.
        if (line_.inPlace == !line_.outputFile.empty())
            throw UsageError(line_.inPlace ? "replace takes -o OUT or --in-place, not both"
                                           : "replace needs -o OUT or --in-place");
        // With -o the old archive is not replaced, so there is no backup to leave out.
        if (!line_.backup && !line_.inPlace)
            throw UsageError("--no-backup goes with --in-place");
        if (arguments.empty())
            throw UsageError("replace needs PATH=FILE");
        for (const std::string_view argument : arguments)
            line_.replacements.push_back(readReplacement(argument));
    }

    // --from DIR stands for every PATH=FILE; --dry-run needs no place to write.
    void takeFolderReplacement(std::span<char* const> arguments) {
        if (!arguments.empty())
            throw UsageError("replace --from takes ARCHIVE alone, not '" + shown(arguments[0]) +
                             "'");
        if (line_.inPlace && !line_.outputFile.empty())
            throw UsageError("replace takes -o OUT or --in-place, not both");
        // --dry-run removes the need for a place to write but does not forbid one: -o or
        // --in-place may still stand beside it.
        if (!line_.dryRun && !line_.inPlace && line_.outputFile.empty())
            throw UsageError("replace needs -o OUT, --in-place or --dry-run");
        if (!line_.backup && !line_.inPlace)
            throw UsageError("--no-backup goes with --in-place");
    }

    // PATH=FILE, the PATH perhaps ending in #N. A "=" inside a name is
    // written \x3D, so the first "=" is ours.
    static ReplacementArgument readReplacement(std::string_view argument) {
        // Everything after the first "=" is FILE, further "=" included: "A.BMP=x=y.bmp" splits
        // into "A.BMP" and "x=y.bmp". An empty FILE is refused: in "A=" the sign is at index 1 and
        // the size is 2, so nothing follows it.
        const auto equals = argument.find('=');
        if (equals == std::string_view::npos || equals + 1 == argument.size())
            throw UsageError("replace takes PATH=FILE, not '" + shown(argument) + "'");
        PathChoice choice = readPathChoice(argument.substr(0, equals));
        return {std::move(choice.path), choice.file, std::string(argument.substr(equals + 1))};
    }

    // An option beats the archive's name, and a name that tells nothing is an error. `kind` is a
    // copy, so what the name yields does not leak into kind_, which diff may use for both
    // archives. `option` is the one the message suggests.
    ArchiveKind kindOf(const std::string& archive, std::optional<ArchiveKind> kind,
                       std::string_view option) const {
        if (!kind)
            kind = archiveKindFromName(archive);
        if (!kind)
            throw UsageError(unknownKindMessage(shown(archive), option));
        return *kind;
    }

    OptionTable table_;
    // A view of the caller's argument, which has to outlive the Parser; empty when no command was
    // given.
    std::string_view commandName_;
    std::string programName_ = "tarnvik-cli";
    // Owns the characters that argv_ and positional_ point to.
    std::vector<std::string> storage_;
    std::vector<char*> argv_;
    // Plain arguments in the order typed, those after "--" at the end; the command's own name is
    // not among them.
    std::vector<char*> positional_;
    CommandLine line_;
    // Null while the option is not given, which lets the archive's name decide.
    std::optional<ArchiveKind> kind_;
    std::optional<ArchiveKind> kindOld_;
    std::optional<ArchiveKind> kindNew_;
    bool help_ = false;
    bool version_ = false;
    std::string error_;
};

} // namespace

CommandLine parseCommandLine(const std::vector<std::string>& args) {
    // Has to come first, as front() needs an element.
    if (args.empty())
        throw UsageError("no command given");
    const std::string& first = args.front();
    // The first argument is itself an option here, so all of args is handed on; the commands below
    // drop their name with subspan(1), which may leave nothing.
    if (first.starts_with('-'))
        return Parser(Command::Help, {}, args).parse();
    if (first == "list")
        return Parser(Command::List, first, std::span(args).subspan(1)).parse();
    if (first == "extract")
        return Parser(Command::Extract, first, std::span(args).subspan(1)).parse();
    if (first == "diff")
        return Parser(Command::Diff, first, std::span(args).subspan(1)).parse();
    if (first == "replace")
        return Parser(Command::Replace, first, std::span(args).subspan(1)).parse();
    if (first == "find")
        return Parser(Command::Find, first, std::span(args).subspan(1)).parse();
    if (first == "mount")
        return Parser(Command::Mount, first, std::span(args).subspan(1)).parse();
    throw UsageError("unknown command '" + shown(first) + "'");
}

// The joined text is static because the result is only a view: it has to outlive the call, and it
// is built once, on first use.
std::string_view helpText() {
    static const std::string text = std::string(Usage) + std::string(Help);
    return text;
}

} // namespace tarnvik::cli
