/*
 * Checks how a list of arguments turns into a parsed command line or a usage error. An accepted
 * row goes through parseCommandLine and then describe, which flattens the result into one string
 * to compare, so a single wrong field shows up as a text difference. A refused row must throw
 * UsageError with exactly the message given. Fields that describe leaves out for a command are not
 * compared, so a new option needs its word there before a row can check it. The last test changes
 * the environment of the whole process for the length of one parse.
 */
#include "cli/CommandLine.h"

#include <cstdlib>
#include <gtest/gtest.h>

using namespace tarnvik::cli;
using tarnvik::ArchiveKind;
using Args = std::vector<std::string>;

namespace {

// A path's names joined with "|", which no row's names hold.
std::string joined(const tarnvik::EntryPath& path) {
    // The names are printed as the parser decoded them, which is why the separator is not "/": the
    // argument a\x2Fb is one name and gives "a/b", while a/b is two names and gives "a|b".
    std::string text;
    for (std::size_t i = 0; i < path.size(); ++i)
        text += (i == 0 ? "" : "|") + path[i];
    return text;
}

// The parsed command line in one line, so a table row reads at a glance.
std::string describe(const CommandLine& line) {
    // The enumerator's value is the index, so this list has to keep the order and the length of
    // Command. An enumerator added in the middle would shift the words after it, and one added at
    // the end without a word here would read past the array.
    const char* commands[] = {"help", "version", "list", "extract",
                              "diff", "replace", "find", "mount"};
    std::string text = commands[static_cast<int>(line.command)];
    // Nothing else is printed for these two, so "extract x --help" comes out as plain "help" and
    // whatever was read before the option is not compared.
    if (line.command == Command::Help || line.command == Command::Version)
        return text;
    // A find line has a pattern and a list of places to search instead of one archive, so it gets
    // a layout of its own and returns before line.kind is read.
    if (line.command == Command::Find) {
        // The kind is optional here and is not worked out from the names: "find *.bmp game
        // BUNDLE.000" gives "any", although list would take BUNDLE.000 for a bundle.
        text += !line.givenKind                         ? " any"
                : line.givenKind == ArchiveKind::Bundle ? " bundle"
                                                        : " data";
        // The angle brackets set the pattern apart from the searched names in square ones, so a
        // row shows which argument was taken as which: "-- -x a" gives "<-x> [a]".
        text += line.json ? " json <" : " <";
        text += line.pattern + ">";
        for (const std::string& searched : line.searched)
            text += " [" + searched + "]";
        return text;
    }
    // From here on the kind is settled, either by --kind or by the archive's name, and the text
    // does not tell which of the two decided it.
    text += line.kind == ArchiveKind::Bundle ? " bundle" : " data";
    // Only diff has a second kind, as each of its archives can be of either one: a.dat against
    // BUNDLE.001 gives "data/bundle".
    if (line.command == Command::Diff)
        text += line.newKind == ArchiveKind::Bundle ? "/bundle" : "/data";
    // A flag adds its word only when set, so a row without the word also checks that the flag
    // stayed off. The words come in the order of these tests, whatever the order of the arguments.
    if (line.json)
        text += " json";
    if (line.hash)
        text += " hash";
    // The two ways to write the result exclude each other, so only the chosen one is printed. The
    // backup is on unless --no-backup is given, and only the turned-off state gets a word.
    if (line.command == Command::Replace)
        text += line.inPlace ? (line.backup ? " in-place" : " in-place no-backup")
                             : " -o " + line.outputFile;
    // Printed even when no -o was given, so that the default folder "." is checked too: "extract
    // x.dat" gives "-o . [x.dat]".
    if (line.command == Command::Extract)
        text += " -o " + line.outputDir;
    if (line.overwrite)
        text += " overwrite";
    if (line.foreground)
        text += " foreground";
    if (line.verbose)
        text += " verbose";
    text += " [" + line.archive + "]";
    // Only mount fills this field in the rows here; for other commands an empty one leaves no
    // brackets behind.
    if (!line.mountPoint.empty())
        text += " [" + line.mountPoint + "]";
    if (!line.newArchive.empty())
        text += " [" + line.newArchive + "]";
    // A file number of 0 means that the argument had no "#N", and nothing is printed for it. So
    // "a/b#2" gives {a|b#2}, while "a\x23b" gives {a#b}, where the "#" belongs to the name.
    for (const tarnvik::PathChoice& path : line.paths)
        text += " {" + joined(path.path) + (path.file != 0 ? "#" + std::to_string(path.file) : "") +
                "}";
    // Unlike the paths above, the occurrence is printed even when it is 0, which keeps an escaped
    // "#" apart from a number: "e\x3D\x23f=g" gives {e=#f#0=g}, a file named "e=#f" with no number
    // given.
    for (const ReplacementArgument& replacement : line.replacements)
        text += " {" + joined(replacement.path) + "#" + std::to_string(replacement.occurrence) +
                "=" + replacement.file + "}";
    return text;
}

// One line the parser has to take. The arguments start with the command, without a program name
// before it.
struct Accepted {
    Args args;
    // The exact text of describe, so a change to its wording or order has to be carried into the
    // rows.
    std::string parsed;
};

class AcceptedLine : public testing::TestWithParam<Accepted> {};

TEST_P(AcceptedLine, ParsesTo) {
    // A UsageError thrown here is not caught, and GoogleTest then reports the row as failed.
    EXPECT_EQ(describe(parseCommandLine(GetParam().args)), GetParam().parsed);
}

// No naming function is given, so each test is named by its row's position, and a row put in the
// middle renumbers those after it. The rows also settle what wins when arguments compete: --help
// beats an unknown option before it, but after "--" it is a path, and --kind beats the archive's
// name. A long option may be cut short while only one fits, so --over stands for --overwrite.
INSTANTIATE_TEST_SUITE_P(
    Rows, AcceptedLine,
    testing::Values(
        Accepted{{"--help"}, "help"}, Accepted{{"extract", "x", "--help"}, "help"},
        Accepted{{"--version"}, "version"},
        Accepted{{"list", "BUNDLE.000"}, "list bundle [BUNDLE.000]"},
        Accepted{{"list", "--json", "game/bundle.012"}, "list bundle json [game/bundle.012]"},
        Accepted{{"list", "FRONT.DAT"}, "list data [FRONT.DAT]"},
        Accepted{{"list", "--kind", "data", "BUNDLE.000"}, "list data [BUNDLE.000]"},
        Accepted{{"list", "--kind=bundle", "archive.bin"}, "list bundle [archive.bin]"},
        Accepted{{"extract", "x.dat"}, "extract data -o . [x.dat]"},
        Accepted{{"extract", "x.dat", "-o", "out", "a/b", "--overwrite", "c"},
                 "extract data -o out overwrite [x.dat] {a|b} {c}"},
        // After "--" every argument is a path, even one that looks like an option.
        Accepted{{"extract", "--", "x.dat", "--json", "-o"},
                 "extract data -o . [x.dat] {--json} {-o}"},
        Accepted{{"extract", "x.dat", "-"}, "extract data -o . [x.dat] {-}"},
        // The spellings of each option.
        Accepted{{"-h"}, "help"}, Accepted{{"list", "-h", "x.dat"}, "help"},
        Accepted{{"list", "--bogus", "--help"}, "help"},
        Accepted{{"extract", "--kind", "bundle", "x.dat"}, "extract bundle -o . [x.dat]"},
        Accepted{{"extract", "-oout", "x.dat"}, "extract data -o out [x.dat]"},
        Accepted{{"extract", "-o", "out", "x.dat"}, "extract data -o out [x.dat]"},
        Accepted{{"extract", "--output", "out", "x.dat"}, "extract data -o out [x.dat]"},
        Accepted{{"extract", "--output=out", "x.dat"}, "extract data -o out [x.dat]"},
        Accepted{{"extract", "--output=-o", "x.dat"}, "extract data -o -o [x.dat]"},
        Accepted{{"extract", "--out=o", "--over", "x.dat"}, "extract data -o o overwrite [x.dat]"},
        Accepted{{"extract", "-v", "x.dat"}, "extract data -o . verbose [x.dat]"},
        Accepted{{"extract", "x.dat", "--verb"}, "extract data -o . verbose [x.dat]"},
        Accepted{{"list", "--js", "x.dat"}, "list data json [x.dat]"},
        Accepted{{"extract", "x.dat", "a", "--overwrite", "--", "--overwrite", "-oDIR"},
                 "extract data -o . overwrite [x.dat] {a} {--overwrite} {-oDIR}"},
        Accepted{{"extract", "x.dat", "--", "--help"}, "extract data -o . [x.dat] {--help}"},
        // Paths as list shows them, read for the lookup.
        Accepted{{"extract", "x.dat", "./data//a\\\\b\\x2Fc", "/levels/"},
                 "extract data -o . [x.dat] {data|a\\b/c} {levels}"},
        // As for replace, a last "#N" picks the Nth file of the path.
        Accepted{{"extract", "x.dat", "a/b#2", "a\\x23b", "c#10"},
                 "extract data -o . [x.dat] {a|b#2} {a#b} {c#10}"},
        Accepted{{"list", "--hash", "x.dat"}, "list data hash [x.dat]"},
        Accepted{{"diff", "a.dat", "BUNDLE.001"}, "diff data/bundle [a.dat] [BUNDLE.001]"},
        Accepted{{"diff", "--kind", "data", "--json", "a", "b"}, "diff data/data json [a] [b]"},
        Accepted{{"diff", "--kind=data", "--kind-new=bundle", "a", "b"},
                 "diff data/bundle [a] [b]"},
        Accepted{{"diff", "--kind-old", "bundle", "a", "b.dat"}, "diff bundle/data [a] [b.dat]"},
        // The first "=" ends PATH and a last "#N" numbers its files.
        Accepted{{"replace", "-o", "out", "x.dat", "a/b.txt=new=1", "c#2=d#3", "e\\x3D\\x23f=g"},
                 "replace data -o out [x.dat] {a|b.txt#0=new=1} {c#2=d#3} {e=#f#0=g}"},
        Accepted{{"replace", "--in-place", "x.dat", "a=b"},
                 "replace data in-place [x.dat] {a#0=b}"},
        Accepted{{"replace", "--in-place", "--no-backup", "x.dat", "a=b"},
                 "replace data in-place no-backup [x.dat] {a#0=b}"},
        // The pattern is the first argument, whatever it holds; the rest are
        // searched.
        Accepted{{"find", "*.bmp", "game", "BUNDLE.000"}, "find any <*.bmp> [game] [BUNDLE.000]"},
        Accepted{{"find", "--json", "--kind=data", "--", "-x", "a"}, "find data json <-x> [a]"},
        Accepted{{"find", "l01", "x", "--kind", "bundle"}, "find bundle <l01> [x]"},
        Accepted{{"mount", "BUNDLE.000", "mnt"}, "mount bundle [BUNDLE.000] [mnt]"},
        Accepted{{"mount", "-f", "--kind", "data", "a.bin", "mnt"},
                 "mount data foreground [a.bin] [mnt]"},
        Accepted{{"mount", "x.dat", "mnt", "--foreground"},
                 "mount data foreground [x.dat] [mnt]"}));

// One line the parser has to turn down, with the whole text of its message, not just a part of it.
struct Refused {
    Args args;
    std::string message;
};

class RefusedLine : public testing::TestWithParam<Refused> {};

TEST_P(RefusedLine, IsAUsageError) {
    try {
        // The result is dropped, as only the exception matters. An exception of another type
        // passes the handler below and fails the test as well.
        parseCommandLine(GetParam().args);
        // Without this, a line that is wrongly accepted would reach the end of the test with
        // nothing checked and pass.
        ADD_FAILURE() << "accepted";
    } catch (const UsageError& error) {
        EXPECT_EQ(error.what(), GetParam().message);
    }
}

// Where a line has two mistakes, the row also fixes which one is told: "--kind=zip --bogus"
// complains of zip, the first. "--o" is ambiguous for extract because both --output and
// --overwrite begin with it, though "--out" is enough. An expected "\\x1B" is four printable
// characters, standing for the single escape byte in the argument.
INSTANTIATE_TEST_SUITE_P(
    Rows, RefusedLine,
    testing::Values(
        Refused{{}, "no command given"}, Refused{{"show", "x.dat"}, "unknown command 'show'"},
        Refused{{"list"}, "no ARCHIVE given"},
        Refused{{"list", "a.dat", "b.dat"}, "list takes one ARCHIVE, not 'b.dat'"},
        Refused{{"list", "a.dat", "--overwrite"}, "unknown option '--overwrite' for list"},
        Refused{{"extract", "a.dat", "--json"}, "unknown option '--json' for extract"},
        Refused{{"list", "-v", "a.dat"}, "unknown option '-v' for list"},
        Refused{{"extract", "a.dat", "-o"}, "option -o needs a value"},
        Refused{{"extract", "a.dat", "--output"}, "option --output needs a value"},
        Refused{{"list", "a.dat", "--kind"}, "option --kind needs a value"},
        Refused{{"extract", "a.dat", "-o", ""}, "-o needs a folder name"},
        Refused{{"extract", "a.dat", "--output="}, "--output needs a folder name"},
        Refused{{"extract", "--o=x", "a.dat"}, "option --o is ambiguous"},
        Refused{{"list", "--json=yes", "a.dat"}, "option --json takes no value"},
        Refused{{"list", "-x", "a.dat"}, "unknown option '-x' for list"},
        Refused{{"list", "-o", "x", "a.dat"}, "unknown option '-o' for list"},
        Refused{{"list", "--kind=zip", "--bogus", "a.dat"},
                "--kind takes bundle or data, not 'zip'"},
        Refused{{"--bogus"}, "unknown option '--bogus'"},
        Refused{{"--version", "list"}, "--version takes nothing after it, not 'list'"},
        Refused{{"extract", "a.dat", "a\\q"},
                "PATH 'a\\q': a \"\\\" in a name is written \"\\\\\", and \"\\x\" takes two "
                "hexadecimal digits"},
        // Control characters in arguments never reach the message as they are.
        Refused{{"sh\x1B[2Jow"}, "unknown command 'sh\\x1B[2Jow'"},
        Refused{{"list", "--kind", "zip\n", "a.dat"},
                "--kind takes bundle or data, not 'zip\\x0A'"},
        Refused{{"list", "--\r"}, "unknown option '--\\x0D' for list"},
        Refused{{"list", "a\x7F.zip"},
                "cannot tell the kind of 'a\\x7F.zip' from its name; give --kind bundle or "
                "--kind data"},
        Refused{{"list", "--kind", "zip", "a.dat"}, "--kind takes bundle or data, not 'zip'"},
        Refused{{"list", "--version", "a.dat"}, "unknown option '--version' for list"},
        Refused{{"diff", "a.dat"}, "diff takes two archives, OLD and NEW"},
        Refused{{"diff", "a.dat", "b.dat", "c.dat"}, "diff takes two archives, not 'c.dat'"},
        Refused{{"diff", "a.dat", "b"},
                "cannot tell the kind of 'b' from its name; give --kind-new bundle or "
                "--kind-new data"},
        Refused{{"replace", "x.dat", "a=b"}, "replace needs -o OUT or --in-place"},
        Refused{{"replace", "-o", "o", "--in-place", "x.dat", "a=b"},
                "replace takes -o OUT or --in-place, not both"},
        Refused{{"replace", "-o", "o", "--no-backup", "x.dat", "a=b"},
                "--no-backup goes with --in-place"},
        Refused{{"replace", "-o", "o", "x.dat"}, "replace needs PATH=FILE"},
        Refused{{"replace", "-o", "o", "x.dat", "a"}, "replace takes PATH=FILE, not 'a'"},
        Refused{{"replace", "-o", "o", "x.dat", "a="}, "replace takes PATH=FILE, not 'a='"},
        Refused{{"replace", "-o", "o", "x.dat", "a#0=b"},
                "PATH 'a#0': #N counts from 1; write a \"#\" in a name as \\x23"},
        Refused{{"replace", "-o", "o", "x.dat", "a#x=b"},
                "PATH 'a#x': #N counts from 1; write a \"#\" in a name as \\x23"},
        Refused{{"replace", "-o", "o", "x.dat", "a#b/c#2=d"},
                "PATH 'a#b/c': a \"#\" in a name is written \\x23; #N goes at the end"},
        Refused{{"extract", "x.dat", "a#"},
                "PATH 'a#': #N counts from 1; write a \"#\" in a name as \\x23"},
        Refused{{"find", "*.bmp"}, "find takes a PATTERN and at least one archive or folder"},
        Refused{{"find", "", "game"}, "find takes a PATTERN that is not empty"},
        Refused{{"find", "-o", "x", "a", "b"}, "unknown option '-o' for find"},
        Refused{{"mount", "x.dat"}, "mount takes an ARCHIVE and a MOUNTPOINT"},
        Refused{{"mount", "x.dat", "a", "b"}, "mount takes one MOUNTPOINT, not 'b'"},
        Refused{{"mount", "--json", "x.dat", "a"}, "unknown option '--json' for mount"},
        Refused{{"mount", "x.zip", "mnt"},
                "cannot tell the kind of 'x.zip' from its name; give --kind bundle or "
                "--kind data"},
        Refused{{"list", "archive.zip"},
                "cannot tell the kind of 'archive.zip' from its name; give --kind bundle or "
                "--kind data"}));

// A user's environment may ask getopt to stop at the first argument that is
// no option; the tool reads options after the archive all the same.
TEST(CommandLine, ReadsOptionsAfterTheArchiveEvenUnderPosixlyCorrect) {
#ifdef _WIN32
    GTEST_SKIP() << "POSIXLY_CORRECT is for the GNU getopt";
#else
    ::setenv("POSIXLY_CORRECT", "1", 1);
    // The result is turned into a string first, so that the variable is gone again before anything
    // is compared. Were the parser to stop at x.dat, the rest would be read as paths and give
    // "extract data -o . [x.dat] {-o} {out} {a}".
    const std::string parsed = describe(parseCommandLine({"extract", "x.dat", "-o", "out", "a"}));
    ::unsetenv("POSIXLY_CORRECT");

    EXPECT_EQ(parsed, "extract data -o out [x.dat] {a}");
#endif
}

} // namespace
