/*
 * Runs the tool's find command on archives laid out on disk and compares exit status, output and
 * error text to the byte. One table searches a fixed tree of good, broken and unrelated files; a
 * second puts the same small archive into folders with awkward names to pin down how those are
 * escaped. The last test closes a folder to the tool and expects the search to carry on around it.
 * The expected offsets follow from the fixture images, so changing a name or a content here can
 * change them.
 */
#include "RunTool.h"
#include "fixture/ArchiveImages.h"
#include "fixture/TempDir.h"

#include <filesystem>
#include <gtest/gtest.h>

using namespace tarnvik::cli::test;
using namespace tarnvik::fixture;

namespace {

// games/BUNDLE.001 and games/BUNDLE.000 (written in that order, walked in
// name order), games/more/FRONT.DAT, games/more/readme.txt (no archive),
// games/broken.dat (not a Data file: its directory lies past its end) and
// games/link (a link back to games, never followed).
void makeGames(const TempDir& work) {
    const std::filesystem::path games = work / "games";
    std::filesystem::create_directories(games / "more");
    writeFile(games / "BUNDLE.001", bundleWithFiles({{"\\data\\L01.BMP", "abc"}}));
    // The contents lie one after the other: "hello" starts at 0x1022A and is 5 bytes long, so the
    // "x" of l01.wav is expected at 0x1022F.
    writeFile(games / "BUNDLE.000",
              bundleWithFiles({{"\\data\\levels\\l01.bmp", "hello"}, {"\\sound\\l01.wav", "x"}}));
    // The 64 after "pics" counts the folder's own 32-byte record and one more, so l01.bmp lies
    // inside pics and the third entry is back at the top level.
    writeFile(games / "more" / "FRONT.DAT",
              dataImage({{"pics", 0, 0, 64}, {"l01.bmp", 8, 2}, {"a\\b#c", 10, 1}}));
    writeFile(games / "more" / "readme.txt", "l01.bmp");
    // The first four bytes, little-endian, put the directory at 0x7FFFFFFF, far beyond the 8 bytes
    // the file has.
    writeFile(games / "broken.dat", std::string("\xFF\xFF\xFF\x7F\x40\0\0\0", 8));
    // The target "." is resolved from the link's own folder, so it means games itself. Following
    // it would add matches under games/link/ to the expected output.
    std::filesystem::create_directory_symlink(".", games / "link");
}

struct Search {
    std::string title;
    std::vector<std::string> args;
    // As in grep, 0 is a match and 1 none; 2 means something could not be searched, even if other
    // archives had matches.
    int status;
    std::string out;
    std::string err;
};

void PrintTo(const Search& row, std::ostream* out) {
    *out << row.title;
}

class Find : public testing::TestWithParam<Search> {};

TEST_P(Find, PrintsTheMatchesOfEveryArchiveInWalkOrder) {
    const Search& row = GetParam();
    TempDir work;
    makeGames(work);
    std::vector<std::string> args{"find"};
    args.insert(args.end(), row.args.begin(), row.args.end());

    const ToolRun run = runTool(args, work.path());

    EXPECT_EQ(run.status, row.status);
    EXPECT_EQ(run.out, row.out);
    EXPECT_EQ(run.err, row.err);
}

// A file met while walking a folder is passed over if its name fits no kind, but the same file
// named as an argument is an error: see readme.txt in the first and last rows. With --kind bundle,
// broken.dat is not opened, hence the empty error text. The pattern "b#" is matched against the
// name as stored, a\b#c, although the output shows it escaped.
INSTANTIATE_TEST_SUITE_P(
    Rows, Find,
    testing::Values(
        Search{"SubstringInAnyCaseAcrossAFolderOneFileNoArchive",
               {"L01.b", "games"},
               2,
               "games/BUNDLE.000: data/levels/l01.bmp  (size 5, offset 0001022A)\n"
               "games/BUNDLE.001: data/L01.BMP  (size 3, offset 0001012E)\n"
               "games/more/FRONT.DAT: pics/l01.bmp  (size 2, offset 00000008)\n",
               "tarnvik-cli: games/broken.dat is not a Data file: its directory would begin "
               "past the end of the file\n"},
        Search{"WildcardAgainstTheWholeNameFoldersToo",
               {"--kind", "bundle", "?evel*", "games"},
               0,
               "games/BUNDLE.000: data/levels/\n",
               ""},
        Search{"ArchivesNamedOneByOneInTheirOrder",
               {"*.bmp", "games/more/FRONT.DAT", "games/BUNDLE.001"},
               0,
               "games/more/FRONT.DAT: pics/l01.bmp  (size 2, offset 00000008)\n"
               "games/BUNDLE.001: data/L01.BMP  (size 3, offset 0001012E)\n",
               ""},
        Search{"JsonLinesWithTheArchive",
               {"--json", "b#", "games/more"},
               0,
               "{\"archive\":\"games/more/FRONT.DAT\",\"path\":\"a\\\\\\\\b\\\\x23c\","
               "\"kind\":\"file\",\"size\":1,\"offset\":10}\n",
               ""},
        Search{"NothingMatched", {"zzz", "games/BUNDLE.000"}, 1, "", ""},
        Search{"ACharacterNoNameCanHold", {"\xE6\x97\xA5", "games/BUNDLE.000"}, 1, "", ""},
        Search{"AnArchiveThatCannotBeOpenedIsReportedAndTheSearchGoesOn",
               {"wav", "games/missing.dat", "games/BUNDLE.000"},
               2,
               "games/BUNDLE.000: sound/l01.wav  (size 1, offset 0001022F)\n",
               "tarnvik-cli: Cannot open file games/missing.dat: No such file or directory\n"},
        Search{"AFileNamedForNoKind",
               {"bmp", "games/more/readme.txt"},
               2,
               "",
               "tarnvik-cli: cannot tell the kind of 'games/more/readme.txt' from its name; "
               "give --kind bundle or --kind data\n"}));

#ifndef _WIN32
// Names on disk that a line must still tell apart: a line feed and the four
// characters \x0A, a byte that is not UTF-8, a backslash. The text form
// escapes them as the entries' names are escaped; JSON stays valid UTF-8,
// a byte that is not UTF-8 written as the text \xNN.
struct DiskName {
    std::string title;
    // One path component, given as raw bytes; the expected output repeats it in escaped form.
    std::string folder;
    std::vector<std::string> args;
    std::string out;
};

void PrintTo(const DiskName& row, std::ostream* out) {
    *out << row.title;
}

class FindOnDisk : public testing::TestWithParam<DiskName> {};

TEST_P(FindOnDisk, EachArchiveReadsBackToOneFile) {
    const DiskName& row = GetParam();
    TempDir work;
    std::filesystem::create_directories(work / row.folder);
    writeFile(work / row.folder / "X.DAT", dataImage({{"l01.bmp", 0, 2}}));
    std::vector<std::string> args{"find"};
    args.insert(args.end(), row.args.begin(), row.args.end());
    args.push_back(row.folder + "/X.DAT");

    const ToolRun run = runTool(args, work.path());

    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, row.out);
}

// The first two rows belong together: a real line feed prints as \x0A, while a folder that has
// those four characters in its name prints as \\x0A, so the lines differ. In JSON the byte E9
// becomes the text \xE9, whose backslash is doubled in turn, whereas a line feed uses JSON's own
// \n.
INSTANTIATE_TEST_SUITE_P(
    Rows, FindOnDisk,
    testing::Values(
        DiskName{
            "LineFeed", "a\nb", {"l01"}, "a\\x0Ab/X.DAT: l01.bmp  (size 2, offset 00000000)\n"},
        DiskName{"BackslashXLiterally",
                 "a\\x0Ab",
                 {"l01"},
                 "a\\\\x0Ab/X.DAT: l01.bmp  (size 2, offset 00000000)\n"},
        DiskName{"Latin1Byte",
                 "caf\xE9",
                 {"l01"},
                 "caf\\xE9/X.DAT: l01.bmp  (size 2, offset 00000000)\n"},
        DiskName{"Latin1ByteInJson",
                 "caf\xE9",
                 {"--json", "l01"},
                 "{\"archive\":\"caf\\\\xE9/X.DAT\",\"path\":\"l01.bmp\",\"kind\":\"file\","
                 "\"size\":2,\"offset\":0}\n"},
        DiskName{"LineFeedAndBackslashInJson",
                 "a\n\\b",
                 {"--json", "l01"},
                 "{\"archive\":\"a\\n\\\\b/X.DAT\",\"path\":\"l01.bmp\",\"kind\":\"file\","
                 "\"size\":2,\"offset\":0}\n"},
        DiskName{"Utf8AsItIs",
                 "caf\xC3\xA9",
                 {"l01"},
                 "caf\xC3\xA9/X.DAT: l01.bmp  (size 2, offset 00000000)\n"}),
    [](const auto& row) { return row.param.title; });
#endif

TEST(Find, AFolderThatCannotBeReadIsReportedAndTheSearchGoesOn) {
    TempDir work;
    makeGames(work);
    std::filesystem::create_directory(work / "games" / "closed");
    writeFile(work / "games" / "closed" / "BUNDLE.009", bundleWithFiles({{"\\l01.bmp", "x"}}));
    // The tool may run as another user here, so the folders leading to the archives are opened to
    // everyone; "add" keeps the bits they already have.
    std::filesystem::permissions(work.path(), std::filesystem::perms::all,
                                 std::filesystem::perm_options::add);
    std::filesystem::permissions(work / "games", std::filesystem::perms::all,
                                 std::filesystem::perm_options::add);
    std::filesystem::permissions(work / "games" / "more", std::filesystem::perms::all,
                                 std::filesystem::perm_options::add);
    // Closed last, since the archive inside had to be written first.
    std::filesystem::permissions(work / "games" / "closed", std::filesystem::perms::none);

    const ToolRun run =
        runTool({"find", "--kind", "bundle", "l01.bmp", "games"}, work.path(),
                {.out = {}, .fileSizeLimit = 0, .unprivileged = true, .whileRunning = {}});

    // Restored before any check, so that the folder can be entered and emptied again even when the
    // skip below returns early.
    std::filesystem::permissions(work / "games" / "closed", std::filesystem::perms::owner_all);
    if (run.status == CannotRunUnprivileged)
        GTEST_SKIP() << "the user nobody cannot reach the build folder";
    EXPECT_EQ(run.status, 2);
    // BUNDLE.009 also holds an l01.bmp, but behind the closed folder, so it must not appear.
    // FRONT.DAT is left out by --kind bundle.
    EXPECT_EQ(run.out, "games/BUNDLE.000: data/levels/l01.bmp  (size 5, offset 0001022A)\n"
                       "games/BUNDLE.001: data/L01.BMP  (size 3, offset 0001012E)\n");
    EXPECT_EQ(run.err, "tarnvik-cli: Cannot open folder games/closed: Permission denied\n");
}

} // namespace
