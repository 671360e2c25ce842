/*
 * Runs the tool on small archives made for each test and compares its exit status, its errors and
 * its output to the byte. The diff rows put a data file against a bundle, so they also check that
 * paths written differently in the two formats are matched. For diff, status 0 means no
 * difference, 1 a difference and 2 trouble, whereas list --hash answers 1 when an entry could not
 * be hashed. The deep test limits the tool's memory to show that paths are not all held at once.
 */
#include "RunTool.h"
#include "fixture/ArchiveImages.h"
#include "fixture/TempDir.h"

#include <gtest/gtest.h>

using namespace tarnvik::cli::test;
using namespace tarnvik::fixture;

namespace {

// The digest expected wherever a file holds "hello", in the lower-case digits the tool prints.
constexpr std::string_view HelloSha256 =
    "2cf24dba5fb0a30e26e83b2ac5b9e29e1b161e5c1fa7425e73043362938b9824";
// The same for a file that holds "xyz".
constexpr std::string_view XyzSha256 =
    "3608bca1e44ea6c4d268eb6db02260269892c0b42b86bbf1e77a6fa16c3c9282";

struct Comparison {
    // Becomes the last part of the test's name, so it has to be unique among the rows and made of
    // letters and digits.
    std::string title;
    std::vector<StoredFile> oldFiles;
    // These go into the bundle, where names start with a backslash and use it between folders:
    // "\dir\a" is listed as dir/a.
    std::vector<StoredFile> newFiles;
    bool json;
    int status;
    std::string out;
};

// GoogleTest finds this by the type's namespace and prints the title for a failing row instead of
// the raw bytes of the struct.
void PrintTo(const Comparison& row, std::ostream* out) {
    *out << row.title;
}

class Diff : public testing::TestWithParam<Comparison> {};

TEST_P(Diff, PrintsWhatDiffersAndSaysWhetherAnything) {
    const Comparison& row = GetParam();
    TempDir work;
    // The names matter: without --kind, the tool tells the formats apart by them, .DAT for a data
    // file and BUNDLE.000 for a bundle.
    writeFile(work / "OLD.DAT", dataFileWithFiles(row.oldFiles));
    writeFile(work / "BUNDLE.000", bundleWithFiles(row.newFiles));
    std::vector<std::string> args{"diff", "OLD.DAT", "BUNDLE.000"};
    if (row.json)
        args.push_back("--json");

    const ToolRun run = runTool(args, work.path());

    EXPECT_EQ(run.status, row.status);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out, row.out);
}

// Entries of one path are paired by their order, so with a second "a" changed from xyz to xyZ only
// "a#2" is reported. A file whose bytes turn up under another path is one "moved" line, not a
// removal and an addition.
INSTANTIATE_TEST_SUITE_P(
    Rows, Diff,
    testing::Values(
        Comparison{"Identical",
                   {{"a", "hello"}, {"b", "xyz"}},
                   {{"\\a", "hello"}, {"\\b", "xyz"}},
                   false,
                   0,
                   ""},
        Comparison{"OneChangedByte",
                   {{"a", "hello"}, {"b", "xyz"}},
                   {{"\\a", "hellO"}, {"\\b", "xyz"}},
                   false,
                   1,
                   "changed      a  (same size, other SHA-256)\n"},
        Comparison{"OtherSize",
                   {{"a", "hello"}},
                   {{"\\a", "hello!"}},
                   false,
                   1,
                   "changed      a  (size 5 -> 6)\n"},
        Comparison{"AddedAndRemoved",
                   {{"a", "hello"}, {"gone", "old bytes"}},
                   {{"\\a", "hello"}, {"\\new", "new bytes"}},
                   false,
                   1,
                   "only in OLD  gone\nonly in NEW  new\n"},
        Comparison{"Moved",
                   {{"a", "hello"}},
                   {{"\\dir\\a", "hello"}},
                   false,
                   1,
                   "moved        a -> dir/a\n"},
        Comparison{"TwoEntriesOfOnePathInOrder",
                   {{"a", "hello"}, {"a", "xyz"}},
                   {{"\\a", "hello"}, {"\\a", "xyZ"}},
                   false,
                   1,
                   "changed      a#2  (same size, other SHA-256)\n"},
        Comparison{"SecondOfOnePathGone",
                   {{"a", "hello"}, {"a", "xyz"}},
                   {{"\\a", "hello"}},
                   false,
                   1,
                   "only in OLD  a#2\n"},
        Comparison{"JsonLines",
                   {{"a", "hello"}, {"q\"", "xyz"}},
                   {{"\\b", "hello"}},
                   true,
                   1,
                   "{\"change\":\"moved\",\"old_path\":\"a\",\"new_path\":\"b\",\"size\":5,"
                   "\"sha256\":\"" +
                       std::string(HelloSha256) +
                       "\"}\n"
                       "{\"change\":\"only-in-old\",\"path\":\"q\\\"\",\"size\":3,\"sha256\":\"" +
                       std::string(XyzSha256) + "\"}\n"}),
    [](const auto& row) { return row.param.title; });

// Folders nested `depth` deep, each holding a file beside the next folder,
// every name 16 bytes, the most a record holds; the deepest file holds
// `bottom`. `path` gets the deepest file's listed path.
std::string deepChain(std::size_t depth, char bottom, std::string& path) {
    std::vector<DataRecord> records;
    for (std::size_t level = 0; level < depth; ++level) {
        // Adding the level to a number of 15 digits keeps the width fixed, so with the letter
        // before it each name has 16 bytes.
        const std::string number = std::to_string(100000000000000 + level);
        // The last field is the size in bytes of the folder's block of 32-byte records, its own
        // included. 96 covers the folder, its file and the next folder; the deepest folder has no
        // next one, so 64 is enough.
        records.push_back(
            {"d" + number, 0, 0, static_cast<std::uint16_t>(level + 1 < depth ? 96 : 64)});
        // All files but the deepest share the byte at offset 8, the "x"; the deepest has offset 9,
        // where bottom is. The payload thus stays two bytes long at any depth, and two chains
        // differ in one file only.
        records.push_back({"f" + number, level + 1 < depth ? 8u : 9u, 1});
        // The path is added to, not replaced, so the caller has to pass an empty string. A depth
        // of 2 gives d100000000000000/d100000000000001/f100000000000001.
        path += level + 1 < depth ? "d" + number + "/" : "d" + number + "/f" + number;
    }
    return dataImage(records, 64, std::string("x") + bottom);
}

// Each path is made only when printed: 20,000 levels held as full paths
// took the square of the depth, gigabytes, where the tree takes a megabyte
// or two. The limit makes that an "out of memory".
TEST(DiffDeep, PrintsTheDeepestPathAndStaysInSmallMemory) {
    // A level adds 17 bytes to a path, so the deepest is about 340,000 bytes long, and the paths
    // of all levels together would take some 3.4 gigabytes, far over the limit set below.
    constexpr std::size_t Depth = 20000;
    TempDir work;
    std::string path;
    writeFile(work / "OLD.DAT", deepChain(Depth, 'a', path));
    // The second call would otherwise append to the first path. Both archives have the same names,
    // so either call gives the path expected at the end.
    path.clear();
    writeFile(work / "NEW.DAT", deepChain(Depth, 'b', path));
    ToolProcess process;
#if !defined(__SANITIZE_ADDRESS__) && !defined(_WIN32)
    // AddressSanitizer reserves far more address space than this for itself, so a tool built with
    // it could not start under the limit of 512 MiB.
    process.addressSpaceLimit = 512ul << 20;
#endif

    const ToolRun same = runTool({"diff", "OLD.DAT", "OLD.DAT"}, work.path(), process);
    const ToolRun changed = runTool({"diff", "OLD.DAT", "NEW.DAT"}, work.path(), process);

    EXPECT_EQ(same.status, 0);
    EXPECT_EQ(same.err, "");
    EXPECT_EQ(same.out, "");
    EXPECT_EQ(changed.status, 1);
    EXPECT_EQ(changed.err, "");
    EXPECT_EQ(changed.out, "changed      " + path + "  (same size, other SHA-256)\n");
}

TEST(DiffTrouble, AnEntryPastTheEndOfAnArchiveIsStatusTwo) {
    TempDir work;
    writeFile(work / "A.DAT", dataFileWithFiles({{"a", "hello"}}));
    // The entry claims 5 bytes at offset 4000, far beyond this small image. Its size equals that
    // of the other "a", so the sizes alone do not settle whether the two differ.
    writeFile(work / "B.DAT", dataImage({{"a", 4000, 5}}));

    const ToolRun run = runTool({"diff", "A.DAT", "B.DAT"}, work.path());

    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, "tarnvik-cli: a: no hash: the entry runs past the end of the archive\n");
}

TEST(DiffTrouble, AnArchiveThatCannotBeOpenedIsStatusTwo) {
    TempDir work;
    writeFile(work / "A.DAT", dataFileWithFiles({{"a", "hello"}}));

    const ToolRun run = runTool({"diff", "A.DAT", "MISSING.DAT"}, work.path());

    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, "tarnvik-cli: Cannot open file MISSING.DAT: No such file or directory\n");
}

TEST(ListHash, AddsEachFilesSha256AndReportsAnEntryPastTheEnd) {
    TempDir work;
    // The folder's 64 bytes cover its own record and that of "a", which leaves "far" at the top
    // level.
    writeFile(work / "GAME.DAT",
              dataImage({{"dir", 0, 0, 64}, {"a", 8, 5}, {"far", 4000, 1}}, {}, "hello"));

    const ToolRun text = runTool({"list", "--hash", "GAME.DAT"}, work.path());
    const ToolRun json = runTool({"list", "--hash", "--json", "GAME.DAT"}, work.path());

    // Fills the column of an entry without a hash: 64 digits and the two spaces that follow them.
    // The header does the same with the 7 letters of SHA-256 and 59 spaces.
    const std::string noHash(66, ' ');
    EXPECT_EQ(text.status, 1);
    EXPECT_EQ(text.err, "tarnvik-cli: far: no hash: the entry runs past the end of the archive\n");
    // A folder has neither size nor offset, so 22 spaces stand for those two columns and their
    // gaps. The total of 6 bytes adds the sizes the records state, 5 and 1, including the entry
    // that cannot be read.
    EXPECT_EQ(text.out, "      Size    Offset  SHA-256" + std::string(59, ' ') + "Path\n" +
                            std::string(22, ' ') + noHash + "dir/\n" + "         5  00000008  " +
                            std::string(HelloSha256) + "  dir/a\n" + "         1  00000FA0  " +
                            noHash + "far\n" + "2 files, 1 folder, 6 bytes\n");
    EXPECT_EQ(json.status, 1);
    // In JSON the missing hash is a missing key, not an empty value, and the offset is decimal:
    // 4000 here is 00000FA0 in the text.
    EXPECT_EQ(json.out, "{\"depth\":1,\"name\":\"dir\",\"kind\":\"folder\"}\n"
                        "{\"depth\":2,\"name\":\"a\",\"kind\":\"file\",\"size\":5,\"offset\":8,"
                        "\"sha256\":\"" +
                            std::string(HelloSha256) +
                            "\"}\n"
                            "{\"depth\":1,\"name\":\"far\",\"kind\":\"file\",\"size\":1,"
                            "\"offset\":4000}\n");
}

// Files sharing their bytes are hashed once a range; each still gets its
// hash, and each that runs past the end is reported, in the archive's order.
TEST(ListHash, FilesSharingTheirBytesEachGetTheirHash) {
    TempDir work;
    // "a" and "b" are the same range, while "c" starts one byte later and covers only "ello", so
    // it overlaps them but needs a digest of its own. The two far entries also share a range, yet
    // stand apart in the archive to show the order of the reports.
    writeFile(
        work / "GAME.DAT",
        dataImage({{"far1", 4000, 1}, {"a", 8, 5}, {"b", 8, 5}, {"far2", 4000, 1}, {"c", 9, 4}}, {},
                  "hello"));

    const ToolRun run = runTool({"list", "--hash", "GAME.DAT"}, work.path());

    const std::string noHash(66, ' ');
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "tarnvik-cli: far1: no hash: the entry runs past the end of the archive\n"
                       "tarnvik-cli: far2: no hash: the entry runs past the end of the archive\n");
    // Shared bytes count once for each file that has them: 1 + 5 + 5 + 1 + 4 makes 16, though the
    // payload is 5 bytes long.
    EXPECT_EQ(run.out, "      Size    Offset  SHA-256" + std::string(59, ' ') + "Path\n" +
                           "         1  00000FA0  " + noHash + "far1\n" + "         5  00000008  " +
                           std::string(HelloSha256) + "  a\n" + "         5  00000008  " +
                           std::string(HelloSha256) + "  b\n" + "         1  00000FA0  " + noHash +
                           "far2\n" + "         4  00000009  " +
                           "fcba366c2ebf76bf96fe5a737e4a5350bb54ba224e909c06e97e79e8f5e5ffe5  c\n" +
                           "5 files, 0 folders, 16 bytes\n");
}

} // namespace
