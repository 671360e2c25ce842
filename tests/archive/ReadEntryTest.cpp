#include "archive/ReadEntry.h"

#include "archive/Archive.h"
#include "archive/ArchiveError.h"
#include "fixture/ArchiveImages.h"
#include "fixture/TempDir.h"

#include <gtest/gtest.h>
#include <optional>

using namespace tarnvik;
using namespace tarnvik::fixture;

namespace {

std::string pattern(std::size_t size) {
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<char>(i * 13 + i / 253);
    return bytes;
}

struct ReadCase {
    const char* name;
    std::size_t entrySize;
    // Added to the stored entry's offset and size, to point past the archive.
    std::uint32_t moveOffset = 0;
    std::uint32_t growSize = 0;
    std::uint32_t offset = 0;
    std::size_t count = 0;
    // The part of the entry expected back, or none for "Stream read error".
    std::optional<std::pair<std::size_t, std::size_t>> expected;
};

class ReadEntryRange : public testing::TestWithParam<ReadCase> {};

TEST_P(ReadEntryRange, ReadsTheRangeOrFails) {
    const ReadCase& row = GetParam();
    TempDir dir;
    const std::string content = pattern(row.entrySize);
    writeFile(dir / "X.DAT", dataFileWithFiles({{"entry", content}}));
    Archive archive;
    archive.LoadDataFile(dir / "X.DAT");
    TEntryLocation location = *archive.tree().location(archive.tree().child(0, 0));
    location.Offset += row.moveOffset;
    location.Size += row.growSize;
    std::string buffer(row.count, '\xEE');

    if (!row.expected) {
        try {
            archive.readEntry(location, row.offset, row.count, buffer.data());
            FAIL() << "no error";
        } catch (const ArchiveError& error) {
            EXPECT_STREQ(error.what(), "Stream read error");
            EXPECT_EQ(error.kind(), ArchiveError::Kind::Read);
        }
        return;
    }
    const std::size_t read = archive.readEntry(location, row.offset, row.count, buffer.data());
    const auto [from, length] = *row.expected;
    ASSERT_EQ(read, length);
    EXPECT_EQ(buffer.substr(0, read), content.substr(from, length));
}

constexpr std::size_t Limit = ReadEntryLimit;

INSTANTIATE_TEST_SUITE_P(
    Ranges, ReadEntryRange,
    testing::Values(ReadCase{"Whole", 100, 0, 0, 0, 100, std::pair{0, 100}},
                    ReadCase{"Middle", 100, 0, 0, 10, 20, std::pair{10, 20}},
                    ReadCase{"ClippedToTheEntry", 100, 0, 0, 90, 50, std::pair{90, 10}},
                    ReadCase{"AtTheEntryEnd", 100, 0, 0, 100, 5, std::pair{0, 0}},
                    ReadCase{"EmptyEntry", 0, 0, 0, 0, 5, std::pair{0, 0}},
                    ReadCase{"ClippedToTheLimit", Limit + 10, 0, 0, 4, Limit + 10,
                             std::pair{4, Limit}},
                    ReadCase{"SizePastTheArchive", 100, 0, 1000, 0, 200, std::nullopt},
                    ReadCase{"OffsetPastTheArchive", 100, 1u << 30, 0, 0, 10, std::nullopt}),
    [](const testing::TestParamInfo<ReadCase>& row) { return row.param.name; });

TEST(ReadEntry, FailsWithNoArchiveOpen) {
    Archive archive;
    char byte = 0;
    EXPECT_THROW(archive.readEntry({0, 1}, 0, 1, &byte), ArchiveError);
}

} // namespace
