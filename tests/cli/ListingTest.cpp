#include "archive/Archive.h"
#include "cli/JsonListing.h"
#include "cli/TextListing.h"
#include "fixture/ArchiveImages.h"
#include "fixture/TempDir.h"

#include <gtest/gtest.h>
#include <sstream>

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

} // namespace
