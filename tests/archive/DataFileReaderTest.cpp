/*
 * Checks how a Data file's directory, a flat run of records, becomes a nested tree. A folder owns
 * the records that follow it, as many as its byte count holds at 32 bytes each, less one for
 * itself, so nesting comes from counts and not from paths. dataImage can be given a directory size
 * that disagrees with the records, and LoadDataFile has to cope. The tests cover odd counts,
 * counts beyond the end of the file, very deep nesting and files cut at every length.
 */
#include "archive/Archive.h"
#include "archive/ArchiveError.h"
#include "fixture/ArchiveImages.h"
#include "fixture/TempDir.h"
#include "fixture/TreeListing.h"

#include <gtest/gtest.h>

using namespace tarnvik;
using namespace tarnvik::fixture;
using Lines = std::vector<std::string>;

namespace {

struct DataCase {
    std::string title;
    std::vector<DataRecord> records;
    // The directory size in bytes to write in the image; without one, the size covers all the
    // records.
    std::optional<std::uint32_t> dirSize;
    Lines expected;
    // Counts folders as well as files, and can differ from records.size(): a directory of 100
    // bytes reads 3 of 4.
    std::uint64_t recordsRead;
};

class DataTree : public testing::TestWithParam<DataCase> {};

TEST_P(DataTree, BuildsTheTreeFromTheDirectory) {
    const DataCase& c = GetParam();
    TempDir dir;
    writeFile(dir / "X.DAT", dataImage(c.records, c.dirSize));

    Archive archive;
    const LoadResult result = archive.LoadDataFile(dir / "X.DAT");

    EXPECT_EQ(treeListing(archive.tree()), c.expected);
    EXPECT_TRUE(result.complete);
    EXPECT_EQ(result.recordsRead, c.recordsRead);
}

// Name, position, size: x is listed as 1@100. A fourth number, as in the cases below, makes a
// folder and is its byte count.
const DataRecord x{"x", 100, 1}, y{"y", 200, 2}, z{"z", 300, 3};

// Byte counts are divided by 32 and rounded down: 100 gives 3 records, and 63 gives 1, which the
// folder itself uses up. In NestedFolders, A's 128 is 4 records, leaving B, x and y after itself;
// B's 64 is 2, so B takes x, and y falls to A. F's count of 1 gives 0, less itself is -1, so the
// parent gets one back and reads x although its 32 bytes hold one record. A's 5 records are all
// read even inside a directory of 2.
INSTANTIATE_TEST_SUITE_P(
    Cases, DataTree,
    testing::Values(DataCase{"NoDirectory", {x}, 0, {"X.DAT/"}, 0},
                    DataCase{"DirectoryShorterThanARecord", {x}, 31, {"X.DAT/"}, 0},
                    DataCase{"RemainderIsIgnored",
                             {x, y, z, {"w", 0, 0}},
                             100,
                             {"X.DAT/", "  x 1@100", "  y 2@200", "  z 3@300"},
                             3},
                    DataCase{"FolderTakesTheRecordsItCounts",
                             {{"A", 0, 0, 96}, x, y, z},
                             128,
                             {"X.DAT/", "  A/", "    x 1@100", "    y 2@200", "  z 3@300"},
                             4},
                    DataCase{"FolderOfOneRecordIsEmpty",
                             {{"A", 0, 0, 32}, x, {"B", 0, 0, 63}, y},
                             128,
                             {"X.DAT/", "  A/", "  x 1@100", "  B/", "  y 2@200"},
                             4},
                    DataCase{"NestedFolders",
                             {{"A", 0, 0, 128}, {"B", 0, 0, 64}, x, y},
                             128,
                             {"X.DAT/", "  A/", "    B/", "      x 1@100", "    y 2@200"},
                             4},
                    DataCase{"FolderOfLessThanOneRecordHandsOneBack",
                             {{"F", 0, 0, 1}, x},
                             32,
                             {"X.DAT/", "  F/", "  x 1@100"},
                             2},
                    DataCase{"FolderMayOverrunItsParent",
                             {{"A", 0, 0, 5 * 32}, x, y, z, {"w", 4, 4}},
                             64,
                             {"X.DAT/", "  A/", "    x 1@100", "    y 2@200", "    z 3@300",
                              "    w 4@4"},
                             5},
                    DataCase{"NameOfSixteenBytesHasNoEnd",
                             {{"ABCDEFGHIJKLMNOP", 1, 1}, {std::string("\0Q", 2), 2, 2}},
                             {},
                             {"X.DAT/", "  ABCDEFGHIJKLMNOP 1@1", "   2@2"},
                             2}),
    [](const auto& row) { return row.param.title; });

TEST(DataShortDirectory, CountsThatOverrunTheFileStopAtItsEnd) {
    TempDir dir;
    // The directory claims 0xFFFFFFE0 / 32 = 134217727 records and A claims 2047, but three are
    // there. Those three are kept, and the result says incomplete instead of the load failing.
    writeFile(dir / "X.DAT", dataImage({x, {"A", 0, 0, 0xFFE0}, y}, 0xFFFFFFE0u));

    Archive archive;
    const LoadResult result = archive.LoadDataFile(dir / "X.DAT");

    EXPECT_EQ(treeListing(archive.tree()), (Lines{"X.DAT/", "  x 1@100", "  A/", "    y 2@200"}));
    EXPECT_FALSE(result.complete);
    EXPECT_EQ(result.recordsRead, 3u);
    EXPECT_EQ(result.recordsExpected, 0xFFFFFFE0u / 32);
}

TEST(DataDeepChain, LoadsWithoutExhaustingTheStack) {
    constexpr std::size_t depth = 300000;
    // Each folder's 64 bytes cover itself and one more record, so each record nests in the one
    // before it, and a directory size of 32 needs to count just the first. Code that called itself
    // once per level would need 300000 frames.
    std::vector<DataRecord> records(depth, DataRecord{"f", 0, 0, 64});
    records.push_back({"leaf", 7, 9});
    TempDir dir;
    writeFile(dir / "X.DAT", dataImage(records, 32));

    Archive archive;
    const LoadResult result = archive.LoadDataFile(dir / "X.DAT");

    EXPECT_TRUE(result.complete);
    EXPECT_EQ(result.recordsRead, depth + 1);
    const EntryTree& tree = archive.tree();
    NodeId node = tree.root();
    for (std::size_t level = 0; level < depth; ++level) {
        // ASSERT stops at the first wrong level, before a child that is not there is asked for.
        ASSERT_EQ(tree.childCount(node), 1u);
        node = tree.child(node, 0);
        ASSERT_EQ(tree.kind(node), ekFolder);
    }
    ASSERT_EQ(tree.childCount(node), 1u);
    node = tree.child(node, 0);
    EXPECT_EQ(tree.text(node), "leaf");
    EXPECT_EQ(*tree.location(node), (TEntryLocation{7, 9}));
}

// A prefix shorter than the header is not a Data file; every longer one
// loads the records it holds in full.
TEST(DataPrefix, EveryPrefixLoadsTheRecordsItHoldsInFull) {
    const std::vector<DataRecord> records = {{"A", 0, 0, 96}, x, y, z};
    const std::string image = dataImage(records);
    const std::size_t dirOffset = 8;

    TempDir dir;
    const auto path = dir / "X.DAT";
    writeFile(path, image);
    Archive archive;
    // Runs downward because shrinking keeps the bytes that remain, while growing would add zeros.
    for (std::size_t length = image.size() + 1; length-- > 0;) {
        std::filesystem::resize_file(path, length);
        if (length < dirOffset) {
            Archive refused;
            ASSERT_THROW(refused.LoadDataFile(path), ArchiveError) << "length " << length;
            ASSERT_FALSE(refused.isOpen()) << "length " << length;
            continue;
        }
        const LoadResult result = archive.LoadDataFile(path);

        // With 32-byte records, a length of 72 supplies (72 - 8) / 32 = 2 records and 71 only one.
        const std::size_t supplied = (length - dirOffset) / DataRecordSize;
        ASSERT_EQ(result.recordsRead, std::min(supplied, records.size())) << "length " << length;
        ASSERT_EQ(result.complete, supplied >= records.size()) << "length " << length;
        // After the root's line there is one line per record, in file order, so keeping the first
        // 1 + read lines gives the tree of a prefix: two records leave X.DAT, A and x.
        Lines expected{"X.DAT/", "  A/", "    x 1@100", "    y 2@200", "  z 3@300"};
        expected.resize(1 + std::min(supplied, records.size()));
        ASSERT_EQ(treeListing(archive.tree()), expected) << "length " << length;
    }
}

} // namespace
