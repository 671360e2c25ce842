#include "archive/Archive.h"
#include "archive/ArchiveError.h"
#include "cli/Cli.h"
#include "cli/JsonListing.h"
#include "cli/TextListing.h"
#include "fixture/ArchiveImages.h"
#include "fixture/TempDir.h"

#include <gtest/gtest.h>
#include <sstream>
#include <string>

using namespace tarnvik;
using namespace tarnvik::cli;
using namespace tarnvik::fixture;

namespace {

// Names with bytes outside ASCII: 80 is the euro sign, 81 one of the five
// bytes Windows-1252 leaves unassigned, C9 an E with acute accent, E9 (in a
// Data file, where nothing is coded) an e with acute accent.
TEST(TextListing, ShowsSizeOffsetAndPathInTreeOrderThenTotals) {
    TempDir dir;
    writeFile(dir / "BUNDLE.000", bundleImage({{"\\data\\levels\\l01.dat", 5, 0},
                                               {"\\data\\readme.txt", 1234, 100},
                                               {"\\title.bin", 4294967295u, 0xFFFFFF00u},
                                               {"\\music\\\x80\x81\xC9\ttab", 0, 0}}));
    Archive archive;
    archive.LoadBundle(dir / "BUNDLE.000");
    std::ostringstream out;

    writeTextListing(archive.tree(), out);

    EXPECT_EQ(out.str(), "      Size    Offset  Path\n"
                         "                      data/\n"
                         "                      data/levels/\n"
                         "         5  00000018  data/levels/l01.dat\n"
                         "      1234  0000007C  data/readme.txt\n"
                         "4294967295  FFFFFF18  title.bin\n"
                         "                      music/\n"
                         "         0  00000018  music/\u20AC\\x81\u00C9\\x09tab\n"
                         "4 files, 3 folders, 4294968534 bytes\n");
}

// A "\" and a "/" inside a name are escaped, so that "/" only ever parts
// names and each line reads back to one entry.
TEST(TextListing, EscapesBackslashAndSlashInNames) {
    TempDir dir;
    writeFile(
        dir / "X.DAT",
        dataImage(
            {{"a\\b", 0, 1}, {"c/d", 0, 1}, {"e/", 0, 0, 64}, {"\\x2F", 0, 1}, {"\\\x1B", 0, 1}}));
    Archive archive;
    archive.LoadDataFile(dir / "X.DAT");
    std::ostringstream out;

    writeTextListing(archive.tree(), out);

    EXPECT_EQ(out.str(), "      Size    Offset  Path\n"
                         "         1  00000000  a\\\\b\n"
                         "         1  00000000  c\\x2Fd\n"
                         "                      e\\x2F/\n"
                         "         1  00000000  e\\x2F/\\\\x2F\n"
                         "         1  00000000  \\\\\\x1B\n"
                         "4 files, 1 folder, 4 bytes\n");
}

// Folders nested 100,000 deep, each holding the next, and a file at the
// bottom: a path longer than a line keeps its last names only, so the
// listing grows with the entries, not with the entries times their depth.
TEST(TextListing, GrowsWithTheNodesNotWithTheirDepth) {
    constexpr std::size_t Depth = 100000;
    std::vector<DataRecord> records(Depth, {"f", 0, 0, 64});
    records.push_back({"bottom", 8, 1});
    TempDir dir;
    // The directory announces two records; the folders' counts carry the
    // reading down the chain.
    writeFile(dir / "DEEP.DAT", dataImage(records, 64));
    Archive archive;
    ASSERT_TRUE(archive.LoadDataFile(dir / "DEEP.DAT").complete);
    ASSERT_EQ(archive.tree().size(), Depth + 2);
    std::ostringstream out;

    writeTextListing(archive.tree(), out);

    const std::string text = out.str();
    EXPECT_LT(text.size(), 300 * (Depth + 1));
    std::string shortPath;
    for (int level = 0; level < 128; ++level)
        shortPath += "f/";
    EXPECT_NE(text.find("\n                      " + shortPath + "\n"), std::string::npos);
    // 99,875 folders left out, the rest 256 bytes long.
    EXPECT_NE(text.find("\n                      \\[99872]/" + shortPath + "\n"),
              std::string::npos);
    EXPECT_TRUE(text.ends_with("\n         1  00000008  \\[99875]/" + shortPath.substr(6) +
                               "bottom\n1 file, 100000 folders, 1 byte\n"));
}

TEST(TextListing, OfAnEmptyDirectoryIsTheHeadingAndZeroTotals) {
    TempDir dir;
    writeFile(dir / "E.DAT", dataImage({}));
    Archive archive;
    archive.LoadDataFile(dir / "E.DAT");
    std::ostringstream out;

    writeTextListing(archive.tree(), out);

    EXPECT_EQ(out.str(), "      Size    Offset  Path\n0 files, 0 folders, 0 bytes\n");
}

TEST(JsonListing, IsOneObjectPerNodeInPreOrderWithJsonEscapes) {
    TempDir dir;
    writeFile(dir / "X.DAT", dataImage({{"data", 0, 0, 128},
                                        {"levels", 0, 0, 64},
                                        {"l01.dat", 24, 5},
                                        {"q\"uote\\back", 4294967295u, 7},
                                        {std::string("caf\xE9\n\x01\x9D\x7F\x80", 9), 0, 0}}));
    Archive archive;
    archive.LoadDataFile(dir / "X.DAT");
    std::ostringstream out;

    writeJsonListing(archive.tree(), out);

    EXPECT_EQ(out.str(),
              "{\"depth\":1,\"name\":\"data\",\"kind\":\"folder\"}\n"
              "{\"depth\":2,\"name\":\"levels\",\"kind\":\"folder\"}\n"
              "{\"depth\":3,\"name\":\"l01.dat\",\"kind\":\"file\",\"size\":5,\"offset\":24}\n"
              "{\"depth\":2,\"name\":\"q\\\"uote\\\\back\",\"kind\":\"file\",\"size\":7,"
              "\"offset\":4294967295}\n"
              "{\"depth\":1,\"name\":\"caf\u00E9\\n\\u0001\\u009D\\u007F\u20AC\",\"kind\":\"file\","
              "\"size\":0,\"offset\":0}\n");
}

// Folders nested as deep as a Data file's 16-bit subtree lengths allow, with
// one file at the bottom.
TEST(JsonListing, GrowsWithTheNodesNotWithTheirDepth) {
    constexpr std::uint16_t Depth = 2000;
    std::vector<DataRecord> records;
    for (std::uint16_t level = 0; level < Depth; ++level)
        records.push_back({"f", 0, 0, static_cast<std::uint16_t>(32 * (Depth - level + 1))});
    records.push_back({"bottom", 8, 1});
    TempDir dir;
    writeFile(dir / "DEEP.DAT", dataImage(records));
    Archive archive;
    ASSERT_TRUE(archive.LoadDataFile(dir / "DEEP.DAT").complete);
    std::ostringstream out;

    writeJsonListing(archive.tree(), out);

    const std::string text = out.str();
    EXPECT_LT(text.size(), 50u * (Depth + 1));
    EXPECT_TRUE(text.ends_with("{\"depth\":2001,\"name\":\"bottom\",\"kind\":\"file\",\"size\":1,"
                               "\"offset\":8}\n"));
}

struct DataFileCase {
    std::string name;
    std::string image;
};

// Folders `depth` deep, each named `name`, with a file at the bottom.
std::string chain(std::size_t depth, const std::string& name) {
    std::vector<DataRecord> records(depth, {name, 0, 0, 64});
    records.push_back({"bottom", 8, 1});
    return dataImage(records, 64);
}

class StreamedListing : public testing::TestWithParam<DataFileCase> {};

// The tool lists a Data file as it reads its directory, without a tree: what
// it writes to each stream, and its exit status, are those of the listings
// of the file's tree, whatever the directory holds.
TEST_P(StreamedListing, IsByteForByteTheTreesListing) {
    TempDir dir;
    const std::string path = (dir / "X.DAT").string();
    writeFile(path, GetParam().image);
    Archive archive;
    std::string warning;
    int expectedStatus = 0;
    try {
        const LoadResult loaded = archive.LoadDataFile(path);
        if (!loaded.complete) {
            warning = "tarnvik-cli: warning: the directory ends early: " +
                      std::to_string(loaded.recordsRead) + " of " +
                      std::to_string(loaded.recordsExpected) + " records read\n";
            expectedStatus = 1;
        }
    } catch (const ArchiveError& error) {
        warning = "tarnvik-cli: " + error.withReason() + "\n";
        expectedStatus = 2;
    }
    for (const bool json : {false, true}) {
        std::ostringstream fromTree;
        if (json)
            writeJsonListing(archive.tree(), fromTree);
        else
            writeTextListing(archive.tree(), fromTree);
        std::ostringstream out;
        std::ostringstream err;

        const int status = runCli(json ? std::vector<std::string>{"list", "--json", path}
                                       : std::vector<std::string>{"list", path},
                                  out, err, false);

        SCOPED_TRACE(json ? "JSON" : "text");
        // A file refused whole is not listed at all.
        EXPECT_EQ(out.str(), expectedStatus == 2 ? "" : fromTree.str());
        EXPECT_EQ(err.str(), warning);
        EXPECT_EQ(status, expectedStatus);
    }
}

INSTANTIATE_TEST_SUITE_P(
    DataFiles, StreamedListing,
    testing::Values(
        DataFileCase{"Empty", dataImage({})},
        DataFileCase{"NestedWithNamesToEscape",
                     dataImage({{"data", 0, 0, 160},
                                {"levels", 0, 0, 64},
                                {"l01.dat", 24, 5},
                                {"q\"uote\\back", 4294967295u, 7},
                                {"e/", 0, 0, 32},
                                {std::string("caf\xE9\n\x01\x9D\x7F\x80", 9), 0, 0},
                                {"sixteen-bytes-na", 1, 2}})},
        // Entries whose bytes lie past the end of the file are listed
        // all the same.
        DataFileCase{
            "EntriesPastTheEnd",
            dataImage({{"past", 0xFFFFFF00u, 0xFF}, {"f", 0, 0, 64}, {"across", 4, 0xFFFFFFFFu}})},
        // The directory announces more records than the file holds.
        DataFileCase{"CutShort", dataImage({{"a", 0, 1}, {"d", 0, 0, 96}, {"b", 0, 1}}, 32 * 9)},
        DataFileCase{"HeaderPastTheEnd", dataImage({{"a", 0, 1}}).substr(0, 8)},
        DataFileCase{"HeaderCutShort", dataImage({{"a", 0, 1}}).substr(0, 5)},
        DataFileCase{"DirectoryPastTheEnd", "Notes on the levels, not a directory at all.\n"},
        // A folder claiming fewer bytes than its own record hands one back;
        // one claiming more than is left takes the records of the levels
        // above it.
        DataFileCase{"HostileCounts", dataImage({{"short", 0, 0, 5},
                                                 {"a", 0, 1},
                                                 {"greedy", 0, 0, 0xFFFF},
                                                 {"b", 0, 1},
                                                 {"c", 0, 0, 32},
                                                 {"d", 0, 1}},
                                                64)},
        // Paths longer than a line are shortened to their last names.
        DataFileCase{"LongPathsShortened", chain(300, "folder")},
        DataFileCase{"LongNamesShortened", chain(40, "sixteen-bytes-na")}),
    [](const auto& row) { return row.param.name; });

} // namespace
