// Extraction under a small limit on open descriptors, by the tool in a
// process of its own that has the limit: every file written, byte for byte,
// however many files a folder holds and however deep its folders go.

#include "DiskListing.h"
#include "RunTool.h"
#include "fixture/ArchiveImages.h"
#include "fixture/ChainListing.h"
#include "fixture/TempDir.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <optional>

using namespace tarnvik::cli::test;
using namespace tarnvik::fixture;
using Lines = std::vector<std::string>;

namespace {

#ifndef _WIN32
constexpr std::uint16_t ManyFiles = 1000;

// File i of the folder of many holds its own bytes, of its own length.
std::string manyContent(std::uint16_t i) {
    std::string bytes;
    for (int repeat = 0; repeat <= i % 50; ++repeat)
        bytes += "file " + std::to_string(i) + ' ';
    return bytes;
}

// The files in one folder, which the extraction makes: the layout the
// second thread fills ahead.
std::string folderOfMany() {
    std::vector<DataRecord> records{{"d", 0, 0, (ManyFiles + 1) * DataRecordSize}};
    std::string payload;
    for (std::uint16_t i = 0; i < ManyFiles; ++i) {
        const std::string bytes = manyContent(i);
        records.push_back({"f" + std::to_string(i), static_cast<std::uint32_t>(8 + payload.size()),
                           static_cast<std::uint32_t>(bytes.size())});
        payload += bytes;
    }
    return dataImage(records, {}, payload);
}

Lines folderOfManyListing() {
    Lines lines{"d/"};
    for (std::uint16_t i = 0; i < ManyFiles; ++i)
        lines.push_back("d/f" + std::to_string(i) + "=" + manyContent(i));
    std::sort(lines.begin(), lines.end());
    return lines;
}

#endif

struct Chain {
    std::uint32_t depth;
    std::string folderName;
    std::uint32_t comeBack;
};

struct LimitCase {
    std::string title;
    unsigned long descriptorLimit;
    std::optional<Chain> chain; // none: the folder of many files
    bool withoutOpenat2 = false;
};

void PrintTo(const LimitCase& row, std::ostream* out) {
    *out << row.title;
}

class DescriptorLimit : public testing::TestWithParam<LimitCase> {};

TEST_P(DescriptorLimit, EveryFileIsWrittenWhole) {
#ifdef _WIN32
    GTEST_SKIP() << "Windows sets no limit on a process's open handles but its memory";
#else
    const LimitCase& row = GetParam();
    TempDir dir;
    writeFile(dir / "ARCHIVE.DAT",
              row.chain
                  ? dataFileChain(row.chain->depth, row.chain->folderName, row.chain->comeBack)
                  : folderOfMany());
    ToolProcess process;
    process.descriptorLimit = row.descriptorLimit;
    process.withoutOpenat2 = row.withoutOpenat2;

    const ToolRun run = runTool({"extract", "-o", "DIR", "ARCHIVE.DAT"}, dir.path(), process);

    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    if (row.chain)
        EXPECT_EQ(firstDifference(chainListing(dir / "DIR", row.chain->folderName),
                                  chainExpected(row.chain->depth, row.chain->folderName)),
                  "");
    else
        EXPECT_EQ(diskListing(dir / "DIR"), folderOfManyListing());
#endif
}

// 2,000 names of 16 bytes and their separators make 34,000 bytes, far past
// the 4,096 a path may have; 2,000 of one byte make 4,000, just short of it.
const std::string LongName(16, 'n');

INSTANTIATE_TEST_SUITE_P(
    Rows, DescriptorLimit,
    testing::Values(LimitCase{"ThousandFilesUnder16", 16, {}},
                    LimitCase{"ThousandFilesUnder24", 24, {}},
                    LimitCase{"ThousandFilesUnder64", 64, {}},
                    LimitCase{"TwoThousandDeepUnder64", 64, Chain{2000, "d", 0}},
                    LimitCase{"TwoThousandDeepPastThePathLimitUnder16", 16,
                              Chain{2000, LongName, 0}},
                    // The deepest thousand folders are each come back to, after the
                    // folders below them were let go: opened again through paths of up to
                    // 34,000 bytes, by openat2 and by walking name by name.
                    LimitCase{"ComingBackUpThousandLevelsUnder64", 64, Chain{2000, LongName, 1000}},
                    LimitCase{"ComingBackUpThousandLevelsWithoutOpenat2", 64,
                              Chain{2000, LongName, 1000}, true}),
    [](const auto& row) { return row.param.title; });

#ifndef _WIN32
// Every file of a folder of many edited and put back at once: each file is
// read, measured and copied with a descriptor of its own in turn, never all
// held together.
TEST(ReplaceFromFolderUnderALimit, PutsBackAThousandFilesWithSixteenDescriptors) {
    TempDir dir;
    writeFile(dir / "MANY.DAT", folderOfMany());
    ASSERT_EQ(runTool({"extract", "-o", "X", "MANY.DAT"}, dir.path()).status, 0);
    for (std::uint16_t i = 0; i < ManyFiles; ++i)
        writeFile(dir / "X/d" / ("f" + std::to_string(i)), "edited " + manyContent(i));

    ToolProcess process;
    process.descriptorLimit = 16;
    const ToolRun run =
        runTool({"replace", "-o", "OUT.DAT", "MANY.DAT", "--from", "X"}, dir.path(), process);

    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(run.out.ends_with("\n1000 entries replaced, 0 the same, 0 files without an "
                                  "entry, 0 entries without a file\n"));
    ASSERT_EQ(runTool({"extract", "-o", "AGAIN", "OUT.DAT"}, dir.path()).status, 0);
    EXPECT_EQ(diskListing(dir / "AGAIN"), diskListing(dir / "X"));
}

// A folder 2,000 deep, paths of 34,000 bytes, whose deepest file and one
// come back to differ from the archive: compared and put back with a few
// folders held at a time, each opened again below the folder.
TEST(ReplaceFromFolderUnderALimit, PutsBackFilesTwoThousandFoldersDeep) {
    const std::string original = dataFileChain(2000, LongName, 1000);
    std::string changed = original;
    for (const std::string level : {"level 2000\n", "level 1500\n"})
        changed.replace(changed.find(level), 5, "LEVEL");
    TempDir dir;
    writeFile(dir / "ORIGINAL.DAT", original);
    ASSERT_EQ(runTool({"extract", "-o", "X", "ORIGINAL.DAT"}, dir.path()).status, 0);
    writeFile(dir / "CHANGED.DAT", changed);
    ToolProcess process;
    process.descriptorLimit = 16;

    const ToolRun run =
        runTool({"replace", "-o", "OUT.DAT", "CHANGED.DAT", "--from", "X"}, dir.path(), process);

    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(run.out.ends_with("\n2 entries replaced, 1999 the same, 0 files without an "
                                  "entry, 0 entries without a file\n"));
    EXPECT_TRUE(readFile(dir / "OUT.DAT") == original);
}
#endif

} // namespace
