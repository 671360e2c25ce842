/*
 * Extracts single entries to files and compares the output, or the error's text, with what is
 * expected. Most tests start from OpenedArchive, which stores one file and keeps its location; the
 * failure tests then falsify the location, cut the archive short, close it or choose an output
 * that cannot be written. What stays on disk after a failure is checked as well as the message.
 */
#include "archive/Archive.h"
#include "archive/ArchiveError.h"
#include "fixture/ArchiveImages.h"
#include "fixture/TempDir.h"

#include <filesystem>
#include <gtest/gtest.h>

using namespace tarnvik;
using namespace tarnvik::fixture;
namespace fs = std::filesystem;

namespace {

// The step in which the expectations below count: after a failed read the output holds a whole
// multiple of it. A change of the copying step has to be followed here, or the border cases no
// longer lie on borders.
constexpr std::uint32_t Chunk = 61440;

std::string pattern(std::size_t size) {
    std::string bytes(size, '\0');
    // Seven times the index alone would repeat every 256 bytes, and a chunk is a multiple of that.
    // The second term tells chunks apart: byte 0 is 0, but byte 61440 is 244, so a chunk repeated
    // or out of place shows.
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<char>(i * 7 + i / 251);
    return bytes;
}

// An archive of one stored file, open, with its location at hand.
class OpenedArchive {
public:
    explicit OpenedArchive(const std::string& content) {
        writeFile(path(), dataFileWithFiles({{"entry", content}}));
        archive.LoadDataFile(path());
        location = *archive.tree().location(archive.tree().child(archive.tree().root(), 0));
    }
    Path path() const { return dir / "X.DAT"; }
    Path output(std::string_view name) const { return dir / name; }

    // Members are destroyed in reverse order, so the archive goes before the folder its file lies
    // in.
    TempDir dir;
    Archive archive;
    TEntryLocation location;
};

class ExtractSize : public testing::TestWithParam<std::size_t> {};

TEST_P(ExtractSize, CopiesTheStoredBytesExactly) {
    const std::string content = pattern(GetParam());
    OpenedArchive opened(content);

    opened.archive.ExtractEntry(opened.location, opened.output("out.bin"));

    EXPECT_EQ(readFile(opened.output("out.bin")), content);
}

// Covers the empty entry, both sides of the first border and a short last chunk after three whole
// ones.
INSTANTIATE_TEST_SUITE_P(ChunkBorders, ExtractSize,
                         testing::Values(0, 1, Chunk - 1, Chunk, Chunk + 1, 3 * Chunk + 5,
                                         // large, copied from the next page border on
                                         40 * Chunk + 5));

TEST(Extract, ReplacesALongerExistingFile) {
    OpenedArchive opened("new");
    // Longer than the entry on purpose: 24 bytes against 3, so writing over the old file without
    // cutting it would leave 21 old bytes behind.
    writeFile(opened.output("out.bin"), "an older and longer file");

    opened.archive.ExtractEntry(opened.location, opened.output("out.bin"));

    EXPECT_EQ(readFile(opened.output("out.bin")), "new");
}

// Lets an exception of another type through, which fails the test; the text returned without an
// exception matches no expected message.
std::string messageOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const ArchiveError& error) {
        return error.what();
    }
    return "no error";
}

struct ReadFailure {
    std::string title;
    std::uint64_t startPastStored; // how far the location starts past the stored bytes
    std::uint32_t size;
    // Bytes of a chunk that could not be filled are not kept. With 2 * Chunk + 100 stored and 3 *
    // Chunk asked for, two chunks are written and the 100 bytes read after them are dropped.
    std::size_t keptBytes;
    std::size_t stored = 2 * Chunk + 100;
};

class ExtractPastTheEnd : public testing::TestWithParam<ReadFailure> {};

// The archive ends right after the stored bytes, so a location that reaches
// past them runs past the end of the archive.
TEST_P(ExtractPastTheEnd, FailsWithReadErrorKeepingWholeChunks) {
    const ReadFailure& c = GetParam();
    const std::string content = pattern(c.stored);
    OpenedArchive opened(content);
    // Taken before the file is cut, so that the assertion below can show that something did follow
    // the stored bytes.
    const std::uint64_t archiveSize = fs::file_size(opened.path());
    const std::uint64_t storedEnd = opened.location.Offset + content.size();
    // The directory follows the stored bytes: drop it to end the archive there.
    fs::resize_file(opened.path(), storedEnd);
    ASSERT_LT(storedEnd, archiveSize);
    const TEntryLocation location{
        static_cast<std::uint32_t>(opened.location.Offset + c.startPastStored), c.size};

    EXPECT_EQ(messageOf([&] { opened.archive.ExtractEntry(location, opened.output("out.bin")); }),
              "Stream read error");
    // substr throws when its start lies past the end of the string, as it would for the location
    // that starts 5 * Chunk in, so the case that keeps nothing must not call it.
    const std::string kept = c.keptBytes ? content.substr(c.startPastStored, c.keptBytes) : "";
    EXPECT_EQ(readFile(opened.output("out.bin")), kept);
}

INSTANTIATE_TEST_SUITE_P(Cases, ExtractPastTheEnd,
                         testing::Values(ReadFailure{"LastChunkShort", 0, 3 * Chunk, 2 * Chunk},
                                         ReadFailure{"FirstChunkShort", 0, 2 * Chunk + 101,
                                                     2 * Chunk},
                                         ReadFailure{"StartsPastTheEnd", 5 * Chunk, 10, 0},
                                         ReadFailure{"LargeEntryOffAPageBorder", 0, 30 * Chunk,
                                                     20 * Chunk, 20 * Chunk + 100}),
                         [](const auto& row) { return row.param.title; });

TEST(ExtractFailure, MissingFolderCannotBeCreated) {
    OpenedArchive opened("abc");
    const std::string target = opened.output("missing/out.bin").string();

    EXPECT_EQ(messageOf([&] { opened.archive.ExtractEntry(opened.location, target); }),
              "Cannot create file " + target);
    EXPECT_FALSE(fs::exists(opened.output("missing")));
}

TEST(ExtractFailure, FullDiskIsAWriteError) {
#ifdef _WIN32
    GTEST_SKIP() << "needs /dev/full, a device that is always full";
#endif
    OpenedArchive opened(pattern(Chunk + 1));

    EXPECT_EQ(messageOf([&] { opened.archive.ExtractEntry(opened.location, "/dev/full"); }),
              "Stream write error");
}

TEST(ExtractFailure, NeverOverwritesTheOpenArchive) {
    OpenedArchive opened("abc");
    // Read before the attempt: opening the output for writing could already have emptied the file
    // that the entry is read from.
    const std::string before = readFile(opened.path());

    EXPECT_EQ(messageOf([&] { opened.archive.ExtractEntry(opened.location, opened.path()); }),
              "Cannot create file " + opened.path().string());
    EXPECT_EQ(readFile(opened.path()), before);
}

// Like messageOf, but with the cause appended after a colon.
std::string messageWithReason(const std::function<void()>& action) {
    try {
        action();
    } catch (const ArchiveError& error) {
        return error.withReason();
    }
    return "no error";
}

TEST(ExtractFailure, KeepsTheSystemsReason) {
#ifdef _WIN32
    GTEST_SKIP() << "needs /dev/full and the texts of POSIX's errors";
#endif
    OpenedArchive opened(pattern(Chunk + 1));
    const std::string missing = opened.output("missing/out.bin").string();
    const std::string archive = opened.path().string();

    EXPECT_EQ(messageWithReason([&] { opened.archive.ExtractEntry(opened.location, "/dev/full"); }),
              "Stream write error: No space left on device");
    EXPECT_EQ(messageWithReason([&] { opened.archive.ExtractEntry(opened.location, missing); }),
              "Cannot create file " + missing + ": No such file or directory");
    // This reason is no system error text: the refusal comes from the program itself.
    EXPECT_EQ(messageWithReason([&] { opened.archive.ExtractEntry(opened.location, archive); }),
              "Cannot create file " + archive + ": It is the archive being read");
}

TEST(ExtractFailure, NothingIsReadOnceTheArchiveIsClosed) {
    OpenedArchive opened("abc");
    opened.archive.close();

    // The location is still at hand after closing, so only the archive can refuse. It must do so
    // before the output is created, as the missing file shows.
    EXPECT_EQ(
        messageOf([&] { opened.archive.ExtractEntry(opened.location, opened.output("out.bin")); }),
        "Stream read error");
    EXPECT_FALSE(fs::exists(opened.output("out.bin")));
}

} // namespace
