// Headers that claim far more than the file holds: the load reads what is
// there, says the directory is incomplete, and builds no more nodes than the
// file's records can make.

#include "archive/Archive.h"
#include "fixture/ArchiveImages.h"
#include "fixture/TempDir.h"

#include <gtest/gtest.h>

using namespace tarnvik;
using namespace tarnvik::fixture;

namespace {

struct BoundsCase {
    std::string title;
    ArchiveKind kind;
    std::string image;
    std::uint64_t recordsExpected;
    std::uint64_t recordsRead;
    std::size_t nodes;
};

class ClaimBeyondTheFile : public testing::TestWithParam<BoundsCase> {};

TEST_P(ClaimBeyondTheFile, LoadsWhatIsThereAndReportsTheDirectoryIncomplete) {
    const BoundsCase& c = GetParam();
    TempDir dir;
    writeFile(dir / "ARCHIVE", c.image);

    Archive archive;
    const LoadResult result = archive.Load(dir / "ARCHIVE", c.kind);

    EXPECT_FALSE(result.complete);
    EXPECT_EQ(result.recordsExpected, c.recordsExpected);
    EXPECT_EQ(result.recordsRead, c.recordsRead);
    EXPECT_EQ(archive.tree().size(), c.nodes);
    EXPECT_TRUE(archive.isOpen());
}

const DataRecord file{"f", 8, 4};

std::vector<DataRecord> records(std::size_t count, const DataRecord& record) {
    return std::vector<DataRecord>(count, record);
}

// A nested path per record: each record may add several folders, but no
// more than its path has components.
const BundleRecord deepRecord{"\\a\\b\\c\\d.bin", 1, 0};

INSTANTIATE_TEST_SUITE_P(
    Cases, ClaimBeyondTheFile,
    testing::Values(
        // 8 + 9 * 32 = 296 bytes claiming a directory of 4 GB.
        BoundsCase{"DataFileOfAFewHundredBytesClaimingFourGigabytes", ArchiveKind::Data,
                   dataImage(records(9, file), 0xFFFFFFFFu), 0xFFFFFFFFu / 32, 9, 1 + 9},
        // Folders claiming less than one record hand a record back each time,
        // so the count never runs out: the file's end stops the reading.
        BoundsCase{"DataFileWhoseFoldersNeverUseUpTheCount", ArchiveKind::Data,
                   dataImage(records(9, {"F", 0, 0, 1}), 32), 1, 9, 1 + 9},
        BoundsCase{"DataFileWhoseFolderClaimsTheLargestSubtree", ArchiveKind::Data,
                   [] {
                       std::vector<DataRecord> all{{"A", 0, 0, 0xFFFF}};
                       const auto inside = records(8, file);
                       all.insert(all.end(), inside.begin(), inside.end());
                       return dataImage(all, 32);
                   }(),
                   1, 9, 1 + 9},
        BoundsCase{"BundleCutAtItsDirectoryClaiming65535Records", ArchiveKind::Bundle,
                   bundleImage({}, 0, 65535), 65535, 0, 1},
        BoundsCase{"BundleWithAFewRecordsClaiming65535", ArchiveKind::Bundle,
                   bundleImage({deepRecord, deepRecord, deepRecord}, 0, 65535), 65535, 3,
                   1 + 3 + 3}),
    [](const auto& row) { return row.param.title; });

} // namespace
