/*
 * Runs the command-line tool on small archives built in memory and checks its exit status, both
 * output streams and what it leaves on disk. The first tables pin the messages and the plain cases
 * of list and extract. The later tests extract archives with hostile names, great depth or links
 * in the way, and compare the whole output folder and its surroundings, so a file written in the
 * wrong place is noticed. The last test hands the command a broken output stream directly.
 */
#include "DiskListing.h"
#include "RunTool.h"
#include "cli/Cli.h"
#include "fixture/ArchiveImages.h"
#include "fixture/TempDir.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <gtest/gtest.h>
#include <sstream>
#ifndef _WIN32
#include <fcntl.h>
#include <unistd.h>
#endif

using namespace tarnvik;
using namespace tarnvik::cli::test;
using namespace tarnvik::fixture;
namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

namespace {

// A folder holding a few archives that the rows below use.
class Workspace {
public:
    // The same bundle is stored under two names, so that rows can show the kind being read from
    // "BUNDLE.000" and having to be given for "plain.zip". The notes and the empty file have names
    // that promise an archive but contents that are none.
    Workspace() {
        const std::string bundle =
            bundleWithFiles({{"\\data\\a.txt", "hello"}, {"\\b.bin", "xyz"}});
        writeFile(dir / "BUNDLE.000", bundle);
        writeFile(dir / "plain.zip", bundle);
        writeFile(dir / "GOOD.DAT", dataFileWithFiles({{"one", "1"}}));
        // Announces three records but holds two.
        writeFile(dir / "BUNDLE.001", bundleImage({{"\\x", 1, 0}, {"\\y", 2, 0}}, 0, 3));
        writeFile(dir / "NOTES.DAT", "These are notes, not an archive.\n");
        writeFile(dir / "BUNDLE.004", "");
    }
    // The tool works in the temporary folder, so rows can use relative names and the messages they
    // expect do not depend on where that folder lies.
    ToolRun run(const Lines& args) const { return runTool(args, dir.path()); }

    TempDir dir;
};

// Why an archive named with control characters does not open: Windows
// refuses such a name before it looks for the file.
#ifdef _WIN32
const std::string ControlsInNameReason = "Invalid argument";
#else
const std::string ControlsInNameReason = "No such file or directory";
#endif

struct Status {
    // Becomes the name of the test, so it must be unique within the table and made of letters,
    // digits and underscores, as GoogleTest requires.
    std::string title;
    Lines args;
    int status;
    std::string out; // compared whole, unless it ends in "..."
    std::string err; // the same
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter; without it the
// row would be shown as a dump of its raw bytes.
void PrintTo(const Status& row, std::ostream* out) {
    *out << row.title;
}

// An expected text that ends in "..." is a prefix: its last 3 characters are cut off and the rest
// must begin the output. An empty expected text is compared whole, so it demands that nothing was
// written to the stream.
void expectText(const std::string& actual, const std::string& expected, const char* stream) {
    if (expected.ends_with("..."))
        EXPECT_TRUE(actual.starts_with(expected.substr(0, expected.size() - 3)))
            << stream << ": " << actual;
    else
        EXPECT_EQ(actual, expected) << stream;
}

class ExitStatus : public testing::TestWithParam<Status> {};

TEST_P(ExitStatus, AndWhatGoesToEachStream) {
    const Status& row = GetParam();
    // A new folder for each row, so that the "out" of one extraction is not there to make the next
    // one skip its files.
    const Workspace workspace;

    const ToolRun run = workspace.run(row.args);

    EXPECT_EQ(run.status, row.status);
    expectText(run.out, row.out, "stdout");
    expectText(run.err, row.err, "stderr");
}

// The offsets are positions in the archive file: the second file follows the first at 66090 + 5 =
// 66095. The folder has no size and no offset.
const std::string BundleJson =
    "{\"depth\":1,\"name\":\"data\",\"kind\":\"folder\"}\n"
    "{\"depth\":2,\"name\":\"a.txt\",\"kind\":\"file\",\"size\":5,\"offset\":66090}\n"
    "{\"depth\":1,\"name\":\"b.bin\",\"kind\":\"file\",\"size\":3,\"offset\":66095}\n";

// The rows fix what the exit status means: 0 for success, 1 when the archive was read but
// something was missing or not written, 2 for a usage error or an archive that cannot be opened as
// its kind. In the C++ text "\\x0A" stands for the four characters the tool prints for a line
// feed. A selected path is normalised before it is reported: "./" and the final slash are dropped,
// while escapes are kept in the form list uses.
INSTANTIATE_TEST_SUITE_P(
    Rows, ExitStatus,
    testing::Values(
        Status{"Help", {"--help"}, 0, "Usage: tarnvik-cli list ...", ""},
        Status{"Version",
               {"--version"},
               0,
               "tarnvik-cli 1.0\n"
               "Copyright (C) 2026 The Tarnvik developers\n"
               "License MIT: <https://opensource.org/licenses/MIT>.\n"
               "This is free software: you are free to change and redistribute it.\n"
               "There is NO WARRANTY, to the extent permitted by law.\n",
               ""},
        // A usage error is one line and a pointer to the help, as GNU tools do.
        Status{"NoArguments",
               {},
               2,
               "",
               "tarnvik-cli: no command given\nTry 'tarnvik-cli --help' for more information.\n"},
        Status{"UnknownOption",
               {"extract", "--bogus", "BUNDLE.000"},
               2,
               "",
               "tarnvik-cli: unknown option '--bogus' for extract\nTry 'tarnvik-cli --help' for "
               "more information.\n"},
        Status{"KindFromTheName", {"list", "--json", "BUNDLE.000"}, 0, BundleJson, ""},
        Status{"KindGiven", {"list", "--kind", "bundle", "--json", "plain.zip"}, 0, BundleJson, ""},
        Status{"KindUnknown",
               {"list", "plain.zip"},
               2,
               "",
               "tarnvik-cli: cannot tell the kind of 'plain.zip' from its name; give --kind "
               "bundle or --kind data\n..."},
        Status{"Table",
               {"list", "GOOD.DAT"},
               0,
               "      Size    Offset  Path\n"
               "         1  00000008  one\n"
               "1 file, 0 folders, 1 byte\n",
               ""},
        Status{"MissingArchive",
               {"list", "missing.dat"},
               2,
               "",
               "tarnvik-cli: Cannot open file missing.dat: No such file or directory\n"},
        Status{"FolderAsArchive",
               {"extract", "--kind", "data", "."},
               2,
               "",
               "tarnvik-cli: Cannot open file .: Is a directory\n"},
        Status{"IncompleteDirectoryIsListed",
               {"list", "--json", "BUNDLE.001"},
               1,
               "{\"depth\":1,\"name\":\"x\",\"kind\":\"file\",\"size\":1,\"offset\":24}\n"
               "{\"depth\":1,\"name\":\"y\",\"kind\":\"file\",\"size\":2,\"offset\":24}\n",
               "tarnvik-cli: warning: the directory ends early: 2 of 3 records read\n"},
        // A file that cannot be an archive of its kind is refused, as one
        // that cannot be opened is; nothing is listed or written.
        Status{"TextIsNotADataFile",
               {"list", "NOTES.DAT"},
               2,
               "",
               "tarnvik-cli: NOTES.DAT is not a Data file: its directory would begin past the "
               "end of the file\n"},
        Status{"TextIsNotADataFileToExtract",
               {"extract", "-o", "out", "NOTES.DAT"},
               2,
               "",
               "tarnvik-cli: NOTES.DAT is not a Data file: its directory would begin past the "
               "end of the file\n"},
        Status{"EmptyFileIsNotABundle",
               {"list", "--hash", "BUNDLE.004"},
               2,
               "",
               "tarnvik-cli: BUNDLE.004 is not a Bundle archive: its header would end past the "
               "end of the file\n"},
        Status{"ExtractAll", {"extract", "-o", "out", "BUNDLE.000"}, 0, "", ""},
        Status{"OutputFolderIsAFile",
               {"extract", "-o", "GOOD.DAT/out", "BUNDLE.000"},
               1,
               "",
               "tarnvik-cli: Cannot create folder GOOD.DAT/out: Not a directory\n"},
        Status{"UnmatchedPath",
               {"extract", "-o", "out", "BUNDLE.000", "b.bin", "nope\n"},
               1,
               "",
               "tarnvik-cli: nope\\x0A: not in the archive\n"},
        // Control characters of arguments in messages.
        Status{"UnopenableArchiveNamedWithControls",
               {"list", "--kind", "data", "no\n\x1B[31m.dat"},
               2,
               "",
               "tarnvik-cli: Cannot open file no\\x0A\\x1B[31m.dat: " + ControlsInNameReason +
                   "\n"},
        Status{"UnmatchedPathWithControls",
               {"extract", "-o", "out", "BUNDLE.000", "\x1B]0;x\x07"},
               1,
               "",
               "tarnvik-cli: \\x1B]0;x\\x07: not in the archive\n"},
        Status{"UsageErrorWithControls",
               {"list", "\x1B[2J.zip"},
               2,
               "",
               "tarnvik-cli: cannot tell the kind of '\\x1B[2J.zip' from its name; give --kind "
               "bundle or --kind data\nTry 'tarnvik-cli --help' for more information.\n"},
        Status{"UnmatchedPathAsItReadsBack",
               {"extract", "-o", "out", "BUNDLE.000", "./x\\\\y\\x2Fz/"},
               1,
               "",
               "tarnvik-cli: x\\\\y\\x2Fz: not in the archive\n"},
        // As tar -v, each file as it is written, by its path as list shows it.
        Status{"ExtractVerbose",
               {"extract", "-v", "-o", "out", "BUNDLE.000"},
               0,
               "data/a.txt\nb.bin\n",
               ""},
        Status{"SelectedPathInAnyListedForm",
               {"extract", "-o", "out", "BUNDLE.000", "./data/", "/data//a.txt", "b.bin"},
               0,
               "",
               ""}),
    [](const auto& row) { return row.param.title; });

TEST(Extract, VerboseNamesOnlyTheFilesWritten) {
    const Workspace workspace;
    fs::create_directory(workspace.dir / "out");
    // Stands where the bundle's own b.bin would go, so without --overwrite that entry is skipped,
    // and a skipped file must not be named on stdout.
    writeFile(workspace.dir / "out" / "b.bin", "kept");

    const ToolRun run = workspace.run({"extract", "--verbose", "-o", "out", "BUNDLE.000"});

    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "data/a.txt\n");
    EXPECT_EQ(run.err, "tarnvik-cli: b.bin: out/b.bin exists; skipped (--overwrite replaces it)\n");
}

TEST(Extract, WritesTheStoredBytesRecreatingTheFolders) {
    const Workspace workspace;
    // A folder's last number counts the bytes of its directory records, its own included, at 32
    // each: 96 covers data, levels and l01, and 64 covers levels and l01, which leaves top in the
    // root. The payload starts at byte 8, so l01 reads "abc"; top is empty and must still be
    // created.
    writeFile(workspace.dir / "NEST.DAT",
              dataImage({{"data", 0, 0, 96}, {"levels", 0, 0, 64}, {"l01", 8, 3}, {"top", 11, 0}},
                        {}, "abcdef"));

    EXPECT_EQ(workspace.run({"extract", "NEST.DAT", "-o", "out"}).status, 0);
    // Extracts into a folder below the output of the first run, so the tool has to add to a folder
    // that already holds files.
    EXPECT_EQ(workspace.run({"extract", "BUNDLE.000", "-o", "out/b"}).status, 0);

    EXPECT_EQ(diskListing(workspace.dir / "out"),
              (Lines{"b/", "b/b.bin=xyz", "b/data/", "b/data/a.txt=hello", "data/", "data/levels/",
                     "data/levels/l01=abc", "top="}));
}

TEST(Extract, SelectedPathsOnly) {
    const Workspace workspace;

    // Without -o the files go below the working folder, next to the archive.
    const ToolRun run = workspace.run({"extract", "BUNDLE.000", "data/a.txt"});

    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(readFile(workspace.dir / "data/a.txt"), "hello");
    EXPECT_FALSE(fs::exists(workspace.dir / "b.bin"));
}

TEST(Extract, MakesNoFolderWhenNothingMatched) {
    const Workspace workspace;

    const ToolRun run = workspace.run({"extract", "-o", "out", "BUNDLE.000", "nothing"});

    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "tarnvik-cli: nothing: not in the archive\n");
    // The output folder must not be made before a path has matched, or a mistyped path would leave
    // an empty folder behind.
    EXPECT_FALSE(fs::exists(workspace.dir / "out"));
}

TEST(Extract, KeepsAnExistingFileUnlessToldToOverwrite) {
    const Workspace workspace;
    fs::create_directory(workspace.dir / "out");
    writeFile(workspace.dir / "out/b.bin", "old");

    // One skipped file does not stop the run: data/a.txt is still written, and the status of 1
    // tells that something was left out.
    const ToolRun kept = workspace.run({"extract", "-o", "out", "BUNDLE.000"});

    EXPECT_EQ(kept.status, 1);
    EXPECT_EQ(kept.err,
              "tarnvik-cli: b.bin: out/b.bin exists; skipped (--overwrite replaces it)\n");
    EXPECT_EQ(diskListing(workspace.dir / "out"),
              (Lines{"b.bin=old", "data/", "data/a.txt=hello"}));

    // Runs over the result of the first extraction, so both files exist by now and both are
    // replaced without a message.
    const ToolRun replaced = workspace.run({"extract", "-o", "out", "--overwrite", "BUNDLE.000"});

    EXPECT_EQ(replaced.status, 0);
    EXPECT_EQ(replaced.err, "");
    EXPECT_EQ(diskListing(workspace.dir / "out"),
              (Lines{"b.bin=xyz", "data/", "data/a.txt=hello"}));
}

TEST(Extract, NeverReplacesTheArchiveItself) {
    const Workspace workspace;
    // The entry has the name of the archive itself, and with no -o given it would be written over
    // the file it is being read from. --overwrite must not permit that.
    const std::string bundle = bundleWithFiles({{"\\BUNDLE.003", "inside"}});
    writeFile(workspace.dir / "BUNDLE.003", bundle);

    const ToolRun run = workspace.run({"extract", "--overwrite", "BUNDLE.003"});

    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err,
              "tarnvik-cli: BUNDLE.003: Cannot create file ./BUNDLE.003: It is the archive being "
              "read\n");
    EXPECT_EQ(readFile(workspace.dir / "BUNDLE.003"), bundle);
}

// The directory of three records ends where the payload begins; "long"
// reaches past the end after chunks that can be read, "gone" starts past it. Neither may leave a
// file that looks complete, and the run goes on with the next entry.
TEST(Extract, AnEntryPastTheEndOfTheArchiveLeavesNoFile) {
    const Workspace workspace;
    // The stored offset that points at the first payload byte. The tool adds 24 to a stored
    // offset, as the BUNDLE.001 row shows by listing 0 as 24, so 24 is taken off here.
    constexpr std::uint32_t Stored = BundleDirectoryPosition + 3 * BundleRecordSize - 24;
    const std::string payload(70000, 'p');
    // With 70000 bytes of payload, "long" wants 200000 and runs out partway, "gone" begins 10000
    // bytes past the end, and "good" comes last to show that the run went on.
    writeFile(workspace.dir / "BUNDLE.002", bundleImage({{"\\long", 200000, Stored},
                                                         {"\\gone", 5, Stored + 80000},
                                                         {"\\good", 3, Stored}}) +
                                                payload);

    const ToolRun run = workspace.run({"extract", "-o", "out", "BUNDLE.002"});

    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "tarnvik-cli: long: Stream read error; out/long not written\n"
                       "tarnvik-cli: gone: Stream read error; out/gone not written\n");
    EXPECT_EQ(diskListing(workspace.dir / "out"), Lines{"good=ppp"});
}

// Each file line of the listing, its path given back to extract, selects
// that file and no other, whatever its name holds.
TEST(ListedPath, SelectsTheEntryItShows) {
    const Workspace workspace;
    // The files hold the digits 1 to 5 in listing order, so the content tells which entry was
    // extracted. The literal after \x81 is split because "f" would otherwise be read as a further
    // hex digit. The last name really contains the characters \x2F; its backslash is doubled in
    // the listing, which keeps it apart from an escaped slash.
    writeFile(workspace.dir / "NAMES.DAT", dataImage({{"a\\b", 8, 1},
                                                      {"c/d", 9, 1},
                                                      {"e\x1B\x81"
                                                       "f",
                                                       10, 1},
                                                      {"dir/", 0, 0, 64},
                                                      {"x", 11, 1},
                                                      {"t\\x2F", 12, 1}},
                                                     {}, "12345"));
    const ToolRun listing = workspace.run({"list", "NAMES.DAT"});
    ASSERT_EQ(listing.status, 0);
    std::istringstream lines(listing.out);
    std::string line;
    Lines listed;
    // Picks out the file rows by their columns: the size is right-aligned and ends at index 9, and
    // the path starts at 22 after the offset. The heading has the "e" of "Size" at index 9, and
    // the summary does not begin with a space. The cast is needed because isdigit is undefined for
    // negative values.
    while (std::getline(lines, line))
        if (line.size() > 22 && line[0] == ' ' && std::isdigit(static_cast<unsigned char>(line[9])))
            listed.push_back(line.substr(22));
    ASSERT_EQ(listed, (Lines{"a\\\\b", "c\\x2Fd", "e\\x1B\\x81f", "dir\\x2F/x", "t\\\\x2F"}));

    for (std::size_t i = 0; i < listed.size(); ++i) {
        // A folder of its own for each path, so that a file from an earlier round cannot pass for
        // a match.
        const std::string out = "out" + std::to_string(i);
        EXPECT_EQ(workspace.run({"extract", "-o", out, "NAMES.DAT", listed[i]}).status, 0);
        Lines files;
        // Drops the folders, which the listing ends with a slash, and keeps "=" and the content of
        // what remains. A path that selected a second file would make the list too long.
        for (const std::string& entry : diskListing(workspace.dir / out))
            if (!entry.ends_with("/"))
                files.push_back(entry.substr(entry.rfind('=')));
        EXPECT_EQ(files, Lines{"=" + std::to_string(i + 1)}) << listed[i];
    }
}

// One archive with awkward names and all that extracting it should leave behind. The entries in
// written may stand in any order, as the test sorts them, but err is compared as it stands, in the
// order the tool reports.
struct Hostile {
    std::string title;
    std::string fileName;
    std::string image;
    Lines written; // below DIR
    std::string err;
};

void PrintTo(const Hostile& row, std::ostream* out) {
    *out << row.title;
}

// Ties a file on disk to the entry it came from. For i below 10 the text is two bytes long, which
// the sizes and offsets in hostileDataFile rely on.
std::string content(int i) {
    return "#" + std::to_string(i);
}

// The number in each expected content is the index of its path in the list. A folder is reported
// once, however many files lie in it, and a name that needs no change is not reported.
Hostile hostileBundle() {
    // The explicit length of 6 keeps the zero byte and the "x" after it, which a plain literal
    // would lose. "\\same" is first a file and then a folder, so the folder has to take another
    // name. The last path is literally "%2E%2E", the escaped form of the ".." that came first, and
    // must not be merged with it.
    const Lines paths = {"\\..\\..\\evil",
                         "\\a\\..\\b",
                         "\\/etc/passwd",
                         "\\\\x",
                         "\\a\\",
                         "\\dup",
                         "\\dup",
                         "\\same",
                         "\\same\\inner",
                         "\\.\\dot",
                         std::string("\\nul\0x", 6),
                         "\\/abs",
                         "\\%2E%2E"};
    std::vector<StoredFile> files;
    for (std::size_t i = 0; i < paths.size(); ++i)
        files.push_back({paths[i], content(static_cast<int>(i))});
    return {"Bundle",
            "BUNDLE.000",
            bundleWithFiles(files),
            {"%2E%2E/",
             "%2E%2E/%2E%2E/",
             "%2E%2E/%2E%2E/evil=#0",
             "%2E%2E~2=#12",
             "%2E/",
             "%2E/dot=#9",
             "%2Fabs=#11",
             "%2Fetc%2Fpasswd=#2",
             "%EMPTY/",
             "%EMPTY/x=#3",
             "a/",
             "a/%2E%2E/",
             "a/%2E%2E/b=#1",
             "a/%EMPTY=#4",
             "dup=#5",
             "dup~2=#6",
             "nul%00x=#10",
             "same=#7",
             "same~2/",
             "same~2/inner=#8"},
            "tarnvik-cli: ../: written as DIR/%2E%2E\n"
            "tarnvik-cli: ../../: written as DIR/%2E%2E/%2E%2E\n"
            "tarnvik-cli: a/../: written as DIR/a/%2E%2E\n"
            "tarnvik-cli: a/: written as DIR/a/%EMPTY\n"
            "tarnvik-cli: \\x2Fetc\\x2Fpasswd: written as DIR/%2Fetc%2Fpasswd\n"
            "tarnvik-cli: /: written as DIR/%EMPTY\n"
            "tarnvik-cli: dup#2: written as DIR/dup~2\n"
            "tarnvik-cli: same/: written as DIR/same~2\n"
            "tarnvik-cli: ./: written as DIR/%2E\n"
            "tarnvik-cli: nul\\x00x: written as DIR/nul%00x\n"
            "tarnvik-cli: \\x2Fabs: written as DIR/%2Fabs\n"
            "tarnvik-cli: %2E%2E: written as DIR/%2E%2E~2\n"};
}

// The same kinds of trouble for the other archive format, where names are single components
// instead of paths, so a name may itself contain a slash or a backslash.
Hostile hostileDataFile() {
    // The payload starts at 8 and the contents are two bytes long, so the offsets run 8, 10, up to
    // 22 for contents 0 to 7. A folder claiming 64 covers itself and one file; the "." claiming 96
    // covers itself and two files of the same name. The two folders "d" stay separate, as "d" and
    // "d~2".
    const std::vector<DataRecord> records = {{"..", 0, 0, 64}, {"x", 8, 2},     {"a\\b", 10, 2},
                                             {"", 12, 2},      {"/", 14, 2},    {"d", 0, 0, 64},
                                             {"f", 16, 2},     {"d", 0, 0, 64}, {"f", 18, 2},
                                             {".", 0, 0, 96},  {"..", 20, 2},   {"..", 22, 2}};
    std::string payload;
    for (int i = 0; i < 8; ++i)
        payload += content(i);
    return {"DataFile",
            "X.DAT",
            dataImage(records, {}, payload),
            {"%2E%2E/", "%2E%2E/x=#0", "%2E/", "%2E/%2E%2E=#6", "%2E/%2E%2E~2=#7", "%2F=#3",
             "%EMPTY=#2", "a%5Cb=#1", "d/", "d/f=#4", "d~2/", "d~2/f=#5"},
            "tarnvik-cli: ../: written as DIR/%2E%2E\n"
            "tarnvik-cli: a\\\\b: written as DIR/a%5Cb\n"
            "tarnvik-cli: : written as DIR/%EMPTY\n"
            "tarnvik-cli: \\x2F: written as DIR/%2F\n"
            "tarnvik-cli: d/: written as DIR/d~2\n"
            "tarnvik-cli: ./: written as DIR/%2E\n"
            "tarnvik-cli: ./..: written as DIR/%2E/%2E%2E\n"
            "tarnvik-cli: ./..#2: written as DIR/%2E/%2E%2E~2\n"};
}

class HostileNames : public testing::TestWithParam<Hostile> {};

// The archive lies in a folder of its own beside DIR, so that anything
// written outside DIR shows up in the listing of their common folder.
TEST_P(HostileNames, EveryFileIsWrittenBelowDirAndEveryRenameReported) {
    const Hostile& row = GetParam();
    TempDir dir;
    fs::create_directory(dir / "in");
    writeFile(dir / "in" / row.fileName, row.image);

    const ToolRun run = runTool({"extract", "-o", "DIR", "in/" + row.fileName}, dir.path());

    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, row.err);
    // A copy, because the parameter is const. The listing is compared as a sorted list, which
    // spares the rows from keeping to its order.
    Lines written = row.written;
    std::sort(written.begin(), written.end());
    EXPECT_EQ(diskListing(dir / "DIR"), written);
    // The listing shows contents, so this compares the whole archive byte for byte as well as
    // showing that nothing was added beside it.
    EXPECT_EQ(diskListing(dir / "in"), Lines{row.fileName + "=" + row.image});
    // Just "in" and "DIR": a file that climbed out of DIR by one level would make a third.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 2);
}

INSTANTIATE_TEST_SUITE_P(Archives, HostileNames,
                         testing::Values(hostileBundle(), hostileDataFile()),
                         [](const auto& row) { return row.param.title; });

#ifndef _WIN32
// The bytes of `name` in the folder `folder`, reached name by name through
// descriptors, as a path that long cannot be opened at once.
std::string readBelow(const fs::path& folder, const Lines& names) {
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    for (std::size_t i = 0; i < names.size() && fd >= 0; ++i) {
        // Names before the last must be folders, and the last may be a file. The old descriptor is
        // closed once the next is open, so the depth does not use up descriptors. A failed openat
        // gives -1, which ends the loop.
        const int next = ::openat(fd, names[i].c_str(),
                                  (i + 1 < names.size() ? O_DIRECTORY : 0) | O_RDONLY | O_CLOEXEC);
        ::close(fd);
        fd = next;
    }
    if (fd < 0)
        return "(missing)";
    // One read of at most 64 bytes, enough for the short content used here; a longer file would
    // come back cut off.
    std::string bytes(64, '\0');
    const ssize_t n = ::read(fd, bytes.data(), bytes.size());
    ::close(fd);
    bytes.resize(n < 0 ? 0 : static_cast<std::size_t>(n));
    return bytes;
}
#endif

// Folders nested far deeper than a path can name are written all the same:
// each is reached from the one above it.
TEST(HostileFolder, NestingPastThePathLimitIsWritten) {
#ifdef _WIN32
    GTEST_SKIP() << "a Windows path stops at 32,767 characters, short of this depth";
#else
    // 2000 names of 16 characters with their separators come to 34000 characters. The depth is
    // also bound by the 16-bit size field: the outermost folder claims 32 * 2001 = 64032 bytes,
    // and 2046 is the most that fits below 65536.
    constexpr std::uint16_t Depth = 2000;
    const std::string name(16, 'n');
    std::vector<DataRecord> records;
    // Each folder claims its own record and all that follow, so the nesting never closes before
    // the end: level 0 claims 2001 records and level 1999 claims 2, itself and the file.
    for (std::uint16_t level = 0; level < Depth; ++level)
        records.push_back({name, 0, 0, static_cast<std::uint16_t>(32 * (Depth - level + 1))});
    records.push_back({"bottom", 8, 7});
    TempDir dir;
    writeFile(dir / "DEEP.DAT", dataImage(records, {}, "deepest"));

    const ToolRun run = runTool({"extract", "-o", "DIR", "DEEP.DAT"}, dir.path());

    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    Lines way(Depth, name);
    way.push_back("bottom");
    EXPECT_EQ(readBelow(dir / "DIR", way), "deepest");
#endif
}

// Names Windows refuses or takes for another file (a device, a name without
// its trailing dot, a name differing only in case) are written below DIR all
// the same, each under its own name or one that is reported.
TEST(HostileNames, EveryNameWindowsRefusesIsWrittenOrReported) {
    const Lines names = {"CON",       "con.txt", "NUL",    "Aux.dat", "PRN",  "COM1", "lpt9.b",
                         "a<b",       "a>b",     "a:b",    "a\"b",    "a|b",  "a?b",  "a*b",
                         "tab\there", "dot.",    "space ", "Case",    "CASE", "case"};
    std::vector<StoredFile> files;
    for (std::size_t i = 0; i < names.size(); ++i)
        files.push_back({"\\" + names[i], "#" + std::to_string(i)});
    TempDir dir;
    writeFile(dir / "BUNDLE.000", bundleWithFiles(files));

    const ToolRun run = runTool({"extract", "-o", "DIR", "BUNDLE.000"}, dir.path());

    EXPECT_EQ(run.status, 0) << run.err;
    const Lines written = diskListing(dir / "DIR");
    Lines contents;
    // The test does not say which names change, as that depends on the platform's rules. It counts
    // the names on disk that are not in the list and expects as many lines on stderr.
    std::size_t renamed = 0;
    for (const std::string& line : written) {
        // Splits at the last equals sign, which is the one the listing adds, since the contents
        // hold none.
        const std::size_t equals = line.rfind('=');
        contents.push_back(line.substr(equals + 1));
        if (std::find(names.begin(), names.end(), line.substr(0, equals)) == names.end())
            ++renamed;
    }
    // Both lists are sorted as text, where "#10" comes before "#2"; that does no harm as long as
    // both are sorted the same way. Equal lists mean that no entry was lost, written twice or
    // overwritten by another.
    std::sort(contents.begin(), contents.end());
    Lines expected;
    for (std::size_t i = 0; i < names.size(); ++i)
        expected.push_back("#" + std::to_string(i));
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(contents, expected);
    EXPECT_EQ(static_cast<std::size_t>(std::count(run.err.begin(), run.err.end(), '\n')), renamed)
        << run.err;
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 2);
}

// Names longer than a file name may be are shortened, each to a name of its
// own that keeps its extension, and reported.
TEST(HostileNames, LongNamesAreShortenedAndReported) {
    const std::string euros(150, '\x80');
    TempDir dir;
    // The third entry has the long name on a folder, so that shortening is checked for folders as
    // well as files.
    writeFile(dir / "BUNDLE.000", bundleWithFiles({{"\\" + euros + "a.dat", "1"},
                                                   {"\\" + euros + "b.dat", "2"},
                                                   {"\\" + euros + "\\x", "3"}}));

    const ToolRun run = runTool({"extract", "-o", "DIR", "BUNDLE.000"}, dir.path());

    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 3) << run.err;
    // Each entry by the length of its name, the end of its name and what it holds:
    // 80 euro signs (240 bytes) fit before the tag and ".dat", 82 before the
    // tag alone.
    Lines shapes;
    for (const auto& entry : fs::recursive_directory_iterator(dir / "DIR")) {
        const std::string file = entry.path().filename().string();
        const std::string shown =
            "written as DIR/" + fs::relative(entry.path(), dir / "DIR").string();
        // The two files and the folder were renamed and must be reported with their full new path.
        // "x" kept its name, and lying in a renamed folder does not earn it a line.
        EXPECT_EQ(run.err.find(shown + "\n") != std::string::npos, file != "x") << shown;
        // A folder shows its length alone. The tail is at most 4 characters, and a shorter name
        // such as "x" is shown whole.
        shapes.push_back(entry.is_directory()
                             ? std::to_string(file.size()) + "/"
                             : std::to_string(file.size()) + " " +
                                   file.substr(file.size() >= 4 ? file.size() - 4 : 0) + "=" +
                                   readFile(entry.path()));
    }
    std::sort(shapes.begin(), shapes.end());
    // 253 is 240 + 9 + 4 for the signs, the tag and ".dat"; 255 is 246 + 9 for a folder without an
    // extension.
    EXPECT_EQ(shapes, (Lines{"1 x=3", "253 .dat=1", "253 .dat=2", "255/"}));
}

// Links that were in DIR before the run lead outside it: a folder link is
// not gone through, and a file link is replaced, not written through.
TEST(HostileFolder, ExistingLinksAreNeverFollowed) {
#ifdef _WIN32
    GTEST_SKIP() << "MinGW's std::filesystem cannot make symbolic links";
#endif
    TempDir dir;
    fs::create_directories(dir / "DIR");
    fs::create_directories(dir / "outside");
    writeFile(dir / "outside/target", "keep");
    // A relative link target is resolved from the folder that holds the link, so "../outside"
    // leads from DIR to its neighbour.
    fs::create_directory_symlink("../outside", dir / "DIR/link");
    fs::create_symlink("../outside/target", dir / "DIR/file");
    writeFile(dir / "BUNDLE.000",
              bundleWithFiles(
                  {{"\\link\\x", "1"}, {"\\link\\y", "2"}, {"\\file", "3"}, {"\\target", "4"}}));

    const ToolRun kept = runTool({"extract", "-o", "DIR", "BUNDLE.000"}, dir.path());
    // The second run starts from what the first left. --overwrite lets the file link be replaced,
    // but the folder link is still refused, and its two files are reported together in one line.
    const ToolRun overwritten =
        runTool({"extract", "--overwrite", "-o", "DIR", "BUNDLE.000"}, dir.path());

    EXPECT_EQ(kept.status, 1);
    EXPECT_EQ(kept.err,
              "tarnvik-cli: link/: Cannot create folder DIR/link: File exists; 2 files below it "
              "not written\n"
              "tarnvik-cli: file: DIR/file exists; skipped (--overwrite replaces it)\n");
    EXPECT_EQ(overwritten.status, 1);
    EXPECT_EQ(overwritten.err, "tarnvik-cli: link/: Cannot create folder DIR/link: File exists; 2 "
                               "files below it not written\n");
    // "keep" shows that neither the link named "file" was written through nor the entry "target"
    // strayed into the outside folder.
    EXPECT_EQ(diskListing(dir / "outside"), Lines{"target=keep"});
    // "file" is now a regular file holding the entry, while the folder link stands as it was.
    EXPECT_EQ(diskListing(dir / "DIR"), (Lines{"file=3", "link -> ../outside", "target=4"}));
}

TEST(ListOutput, AFailedWriteIsNoSuccess) {
    TempDir dir;
    writeFile(dir / "GOOD.DAT", dataFileWithFiles({{"one", "1"}}));
    std::ostringstream out;
    // The stream fails before the first byte, so the listing cannot be written at all. The archive
    // itself is good, which leaves the output as the one reason for the status of 1.
    out.setstate(std::ios::badbit);
    std::ostringstream err;

    // Called directly, because the test has to supply the broken stream. No working folder is set
    // for this call, so the archive is given by its path in the temporary folder.
    const int status = cli::runCli({"list", (dir / "GOOD.DAT").string()}, out, err, false);

    EXPECT_EQ(status, 1);
    EXPECT_EQ(err.str(), "tarnvik-cli: Stream write error\n");
}

} // namespace
