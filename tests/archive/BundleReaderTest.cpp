/*
 * Checks how a Bundle's flat directory of full paths becomes a tree of folders and files.
 * bundleImage writes an image from records, with a data base and a record count that can be set;
 * LoadBundle reads it back, and treeListing gives the lines to compare. The positions expected are
 * the record's offset plus the data base plus 24, kept to 32 bits. The table of cases covers whole
 * directories; the tests after it cover the name codes, the announced count and files cut at every
 * length.
 */
#include "archive/BundleReader.h"

#include "archive/Archive.h"
#include "archive/ArchiveError.h"
#include "fixture/ArchiveImages.h"
#include "fixture/TempDir.h"
#include "fixture/TreeListing.h"

#include <filesystem>
#include <gtest/gtest.h>

using namespace tarnvik;
using namespace tarnvik::fixture;
using Lines = std::vector<std::string>;

namespace {

struct BundleCase {
    std::string title;
    std::vector<BundleRecord> records;
    // Added to each record's offset, as in 0x01020304 + 0x10 + 24 = 16909100.
    std::uint32_t dataBase;
    Lines expected;
};

class BundleTree : public testing::TestWithParam<BundleCase> {};

TEST_P(BundleTree, BuildsTheTreeFromTheDirectory) {
    const BundleCase& c = GetParam();
    TempDir dir;
    writeFile(dir / "BUNDLE.000", bundleImage(c.records, c.dataBase));

    Archive archive;
    const LoadResult result = archive.LoadBundle(dir / "BUNDLE.000");

    EXPECT_EQ(treeListing(archive.tree()), c.expected);
    EXPECT_TRUE(result.complete);
    EXPECT_EQ(result.recordsRead, c.records.size());
}

// The backslash and 199 letters fill all 200 bytes of the name field, leaving no room for an end
// marker.
const std::string maxName = "\\" + std::string(199, 'b');

// The first byte of a path is dropped whatever it is, and the rest is split at each backslash. An
// empty part still makes a node: in EmptyComponents, b sits in a nameless folder inside a, next to
// a nameless file. Folders merge by exact name, case included; files do not merge, and a file x
// stays apart from a folder x. In LocationWrapsAround, 0xFFFFFFF0 + 24 is 0x100000008, which
// leaves 8 in 32 bits, while the size is kept as stored.
INSTANTIATE_TEST_SUITE_P(
    Cases, BundleTree,
    testing::Values(BundleCase{"NoRecords", {}, 0, {"BUNDLE.000/"}},
                    BundleCase{"FoldersAreSharedInFirstSeenOrder",
                               {{"\\data\\levels\\l01.dat", 5, 0},
                                {"\\data\\readme.txt", 3, 5},
                                {"\\title.bin", 7, 8}},
                               0,
                               {"BUNDLE.000/", "  data/", "    levels/", "      l01.dat 5@24",
                                "    readme.txt 3@29", "  title.bin 7@32"}},
                    BundleCase{"EmptyComponents",
                               {{"\\a\\\\b", 0, 0}, {"\\a\\", 0, 0}},
                               0,
                               {"BUNDLE.000/", "  a/", "    /", "      b 0@24", "     0@24"}},
                    BundleCase{"BytesOutsideTheCodeTablePassThrough",
                               {{"\\A\\x", 1, 0}, {"\\a\\y", 1, 0}},
                               0,
                               {"BUNDLE.000/", "  A/", "    x 1@24", "  a/", "    y 1@24"}},
                    BundleCase{"SamePathTwiceGivesTwoFiles",
                               {{"\\d\\f", 1, 0}, {"\\d\\f", 2, 0}},
                               0,
                               {"BUNDLE.000/", "  d/", "    f 1@24", "    f 2@24"}},
                    BundleCase{"LocationWrapsAround",
                               {{"\\w", 4294967295u, 0}},
                               0xFFFFFFF0u,
                               {"BUNDLE.000/", "  w 4294967295@8"}},
                    BundleCase{"DataBaseIsBigEndian",
                               {{"\\w", 1, 0x10}},
                               0x01020304u,
                               {"BUNDLE.000/", "  w 1@16909100"}},
                    BundleCase{"AFileNeverTakesAFolderIn",
                               {{"\\x", 1, 0}, {"\\x\\y", 2, 0}, {"\\x\\z", 3, 0}},
                               0,
                               {"BUNDLE.000/", "  x 1@24", "  x/", "    y 2@24", "    z 3@24"}},
                    BundleCase{"FirstByteCountsEvenWhenItIsTheEndMarker",
                               {{"\xAA"
                                 "f",
                                 1, 0}},
                               0,
                               {"BUNDLE.000/", "  f 1@24"}},
                    BundleCase{"NameFillsTheWholeField",
                               {{maxName, 1, 0}},
                               0,
                               {"BUNDLE.000/", "  " + maxName.substr(1) + " 1@24"}},
                    BundleCase{
                        "FoldersAreCaseSensitive",
                        {{"\\D\\a", 1, 0}, {"\\d\\b", 1, 0}, {"\\D\\c", 1, 0}},
                        0,
                        {"BUNDLE.000/", "  D/", "    a 1@24", "    c 1@24", "  d/", "    b 1@24"}}),
    [](const auto& row) { return row.param.title; });

TEST(BundleName, DecodesEveryCodeOfTheTable) {
    const std::string plain = "\\abcdefghijklmnopqrstuvwxyz_0123456789.";
    // 0xAA ends the name. The zeros added by resize fill the field to 200 bytes and must not reach
    // the decoded text.
    std::string field = encodeBundleName(plain) + '\xAA';
    field.resize(200);
    // Old text in the string shows that decoding replaces it instead of appending.
    std::string name = "left over";
    decodeBundleName(reinterpret_cast<const unsigned char*>(field.data()), name);
    EXPECT_EQ(name, plain);
}

TEST(BundleRecordCount, ReadsOnlyTheAnnouncedRecords) {
    TempDir dir;
    // The last argument announces one record although two are written, so b stays unread and the
    // load still counts as complete.
    writeFile(dir / "BUNDLE.000", bundleImage({{"\\a", 1, 0}, {"\\b", 1, 0}}, 0, 1));

    Archive archive;
    const LoadResult result = archive.LoadBundle(dir / "BUNDLE.000");

    EXPECT_EQ(treeListing(archive.tree()), (Lines{"BUNDLE.000/", "  a 1@24"}));
    EXPECT_TRUE(result.complete);
}

// Every prefix of a small Bundle that reaches its directory loads, holds
// exactly the records it supplies in full, and says whether the directory was
// cut; a shorter one is not a Bundle at all.
TEST(BundlePrefix, EveryPrefixLoadsTheRecordsItHoldsInFull) {
    const std::vector<BundleRecord> records = {
        {"\\data\\a.bin", 1, 0}, {"\\data\\b.bin", 2, 1}, {"\\c.bin", 3, 3}};
    const std::string image = bundleImage(records, 0x100);
    // listingAfter[n] is the tree of an uncut Bundle with just the first n records, so each cut
    // file is held to what a complete one gives.
    std::vector<Lines> listingAfter;
    for (std::size_t n = 0; n <= records.size(); ++n) {
        TempDir dir;
        writeFile(dir / "BUNDLE.000",
                  bundleImage({records.begin(), records.begin() + static_cast<long>(n)}, 0x100));
        Archive archive;
        archive.LoadBundle(dir / "BUNDLE.000");
        listingAfter.push_back(treeListing(archive.tree()));
    }

    TempDir dir;
    const auto path = dir / "BUNDLE.000";
    writeFile(path, image);
    Archive archive;
    // Goes from the full length down to 0. Shrinking keeps the real bytes at the front, while
    // growing the file again would fill it with zeros.
    for (std::size_t length = image.size() + 1; length-- > 0;) {
        std::filesystem::resize_file(path, length);
        if (length < BundleDirectoryPosition) {
            // A new archive is needed here, because a failed load leaves the shared one open with
            // its earlier contents.
            Archive refused;
            ASSERT_THROW(refused.LoadBundle(path), ArchiveError) << "length " << length;
            ASSERT_FALSE(refused.isOpen()) << "length " << length;
            continue;
        }
        const LoadResult result = archive.LoadBundle(path);

        // Only whole records count: one byte short of two records gives 1. The minimum caps the
        // count for lengths that reach past the last record.
        const std::size_t read = std::min<std::size_t>(
            (length - BundleDirectoryPosition) / BundleRecordSize, records.size());
        ASSERT_EQ(result.recordsRead, read) << "length " << length;
        ASSERT_EQ(result.complete, read == records.size()) << "length " << length;
        ASSERT_EQ(treeListing(archive.tree()), listingAfter[read]) << "length " << length;
    }
}

} // namespace
