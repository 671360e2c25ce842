// Files that cannot be an archive of the kind they are read as are refused
// with a message saying why, and leave the archive that was open as it was;
// files cut short at the edge of those rules still load as far as they go.

#include "archive/Archive.h"
#include "archive/ArchiveError.h"
#include "archive/ArchiveFile.h"
#include "fixture/ArchiveImages.h"
#include "fixture/TempDir.h"
#include "fixture/TreeListing.h"

#include <gtest/gtest.h>

using namespace tarnvik;
using namespace tarnvik::fixture;

namespace {

std::string bundleHeader(std::uint16_t entryCount) {
    return bundleImage({}, 0, entryCount).substr(0, 28);
}

std::string dataHeader(std::uint32_t dirOffset, std::uint32_t dirSize) {
    std::string header(8, '\0');
    for (int i = 0; i < 4; ++i) {
        header[static_cast<std::size_t>(i)] = static_cast<char>(dirOffset >> (8 * i));
        header[static_cast<std::size_t>(4 + i)] = static_cast<char>(dirSize >> (8 * i));
    }
    return header;
}

const std::string HeaderPastEnd = "its header would end past the end of the file";
const std::string DirectoryPastEnd = "its directory would begin past the end of the file";

struct RefusedCase {
    std::string title;
    ArchiveKind kind;
    std::string image;
    std::string why;
};

class NotAnArchive : public testing::TestWithParam<RefusedCase> {};

TEST_P(NotAnArchive, IsRefusedWithTheReasonAndKeepsThePreviousArchive) {
    const RefusedCase& c = GetParam();
    TempDir dir;
    const std::string path =
        (dir / (c.kind == ArchiveKind::Bundle ? "BUNDLE.004" : "NOTES.DAT")).string();
    writeFile(path, c.image);
    writeFile(dir / "X.DAT", dataImage({{"x", 5, 6}}));
    Archive archive;
    archive.LoadDataFile(dir / "X.DAT");
    const ArchiveFile* file = archive.file();

    try {
        archive.Load(path, c.kind);
        ADD_FAILURE() << "loaded";
    } catch (const ArchiveError& error) {
        EXPECT_EQ(error.kind(), ArchiveError::Kind::NotAnArchive);
        EXPECT_EQ(error.withReason(),
                  path +
                      (c.kind == ArchiveKind::Bundle ? " is not a Bundle archive: "
                                                     : " is not a Data file: ") +
                      c.why);
    }
    EXPECT_EQ(archive.file(), file);
    EXPECT_EQ(archive.kind(), ArchiveKind::Data);
    EXPECT_EQ(treeListing(archive.tree()), (std::vector<std::string>{"X.DAT/", "  x 6@5"}));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NotAnArchive,
    testing::Values(RefusedCase{"EmptyBundle", ArchiveKind::Bundle, "", HeaderPastEnd},
                    RefusedCase{"BundleOneByteShortOfItsHeader", ArchiveKind::Bundle,
                                bundleHeader(0).substr(0, 27), HeaderPastEnd},
                    RefusedCase{"BundleHeaderAloneClaiming65535Records", ArchiveKind::Bundle,
                                bundleHeader(65535), DirectoryPastEnd},
                    RefusedCase{"BundleEndingOneByteBeforeItsDirectory", ArchiveKind::Bundle,
                                bundleImage({{"\\a", 1, 0}}).substr(0, BundleDirectoryPosition - 1),
                                DirectoryPastEnd},
                    RefusedCase{"EmptyDataFile", ArchiveKind::Data, "", HeaderPastEnd},
                    RefusedCase{"DataFileOneByteShortOfItsHeader", ArchiveKind::Data,
                                dataHeader(8, 0).substr(0, 7), HeaderPastEnd},
                    RefusedCase{"TextReadAsADataFile", ArchiveKind::Data,
                                "These are my notes on the Rogue Squadron levels.\n",
                                DirectoryPastEnd},
                    RefusedCase{"DataFileWhoseDirectoryBeginsOneBytePastItsEnd", ArchiveKind::Data,
                                dataHeader(41, 32) + std::string(32, '\0'), DirectoryPastEnd}),
    [](const auto& row) { return row.param.title; });

struct EdgeCase {
    std::string title;
    ArchiveKind kind;
    std::string image;
    bool complete;
    std::uint64_t recordsExpected;
};

class AtTheEdge : public testing::TestWithParam<EdgeCase> {};

TEST_P(AtTheEdge, LoadsAsFarAsItGoes) {
    const EdgeCase& c = GetParam();
    TempDir dir;
    writeFile(dir / "ARCHIVE", c.image);
    Archive archive;

    const LoadResult result = archive.Load((dir / "ARCHIVE").string(), c.kind);

    EXPECT_EQ(result.complete, c.complete);
    EXPECT_EQ(result.recordsRead, 0u);
    EXPECT_EQ(result.recordsExpected, c.recordsExpected);
    EXPECT_TRUE(archive.isOpen());
    EXPECT_EQ(archive.tree().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AtTheEdge,
    testing::Values(
        // No records announced: nothing of the directory is needed.
        EdgeCase{"BundleHeaderAloneWithNoRecords", ArchiveKind::Bundle, bundleHeader(0), true, 0},
        // Cut right where the directory begins: a copy that ends early.
        EdgeCase{"BundleCutWhereItsDirectoryBegins", ArchiveKind::Bundle,
                 bundleImage({{"\\a", 1, 0}}).substr(0, BundleDirectoryPosition), false, 1},
        EdgeCase{"DataFileCutWhereItsDirectoryBegins", ArchiveKind::Data,
                 dataHeader(40, 64) + std::string(32, '\0'), false, 2},
        EdgeCase{"DataFileOfLessThanOneRecordAnywhere", ArchiveKind::Data,
                 dataHeader(0xFFFFFFF0u, 31), true, 0}),
    [](const auto& row) { return row.param.title; });

} // namespace
