/*
 * Checks that a signal in the middle of a write ends the tool and leaves the folder as it was.
 * Each test makes an archive large enough that writing takes a while, and starts the tool through
 * runTool with a whileRunning callback. The callback polls /proc until the tool has the expected
 * files open, then sends the signal. Only then do the exit status and the folder's contents say
 * anything, so each test first asserts that the moment was caught.
 */
#include "DiskListing.h"
#include "RunTool.h"
#include "fixture/ArchiveImages.h"
#include "fixture/TempDir.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <thread>

using namespace tarnvik::cli::test;
using namespace tarnvik::fixture;
namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

namespace {

constexpr std::uint32_t BigEntry = 512u << 20;

#ifndef _WIN32
// Whether the process has a file open below `folder`: the entry being written.
bool writesBelow(pid_t pid, const fs::path& folder) {
    // If the process is already gone, the error overload yields an empty range instead of
    // throwing, and the answer is false.
    std::error_code error;
    for (const auto& fd : fs::directory_iterator("/proc/" + std::to_string(pid) + "/fd", error)) {
        // A descriptor closed since the listing gives an empty path, which matches nothing. The
        // slash added to the folder keeps a sibling such as DIR2 from matching DIR.
        std::error_code unreadable;
        if (fs::read_symlink(fd.path(), unreadable).string().starts_with(folder.string() + "/"))
            return true;
    }
    return false;
}

// How many files the process has open for writing below `folder`.
int filesWrittenBelow(pid_t pid, const fs::path& folder) {
    const std::string process = "/proc/" + std::to_string(pid);
    int count = 0;
    std::error_code error;
    for (const auto& fd : fs::directory_iterator(process + "/fd", error)) {
        std::error_code unreadable;
        if (!fs::read_symlink(fd.path(), unreadable).string().starts_with(folder.string() + "/"))
            continue;
        std::ifstream info(process + "/fdinfo/" + fd.path().filename().string());
        std::string key;
        unsigned flags = 0;
        // fdinfo gives the open flags in octal: 0100001 has access mode 1, write-only, and counts.
        // If the file has vanished, flags stays 0, which is O_RDONLY, and the descriptor is left
        // out.
        while (info >> key)
            if (key == "flags:" && info >> std::oct >> flags)
                break;
        if ((flags & O_ACCMODE) != O_RDONLY)
            ++count;
    }
    return count;
}

// The names in `folder` and the sizes of its files: their bytes are too many
// to compare here.
Lines namesAndSizes(const fs::path& folder) {
    Lines lines;
    for (const auto& entry : fs::directory_iterator(folder))
        lines.push_back(entry.path().filename().string() + " " +
                        std::to_string(entry.is_regular_file() ? entry.file_size() : 0));
    // A directory is listed in no particular order, so two listings compare equal only when
    // sorted.
    std::sort(lines.begin(), lines.end());
    return lines;
}
#endif

struct Interrupt {
    std::string title;
    int signal;
};

// GoogleTest finds this by argument-dependent lookup and prints the title for a row, not its
// bytes.
void PrintTo(const Interrupt& row, std::ostream* out) {
    *out << row.title;
}

class SignalTest : public testing::TestWithParam<Interrupt> {};

// A Bundle whose one entry is half a gigabyte of a hole in the archive, so
// that writing it takes long enough to be interrupted; it is to replace a
// file, which must come out of the interruption as it was.
TEST_P(SignalTest, EndsTheToolAndLeavesNoPartialFile) {
#ifdef _WIN32
    GTEST_SKIP() << "signals a process and finds its files through /proc";
#else
    const Interrupt& row = GetParam();
    TempDir dir;
    constexpr std::uint64_t Stored = BundleDirectoryPosition + BundleRecordSize;
    writeFile(dir / "BUNDLE.000", bundleImage({{"\\big", BigEntry, Stored - 24}}));
    // Growing the file fills it with zeros up to the end of the entry without writing them.
    fs::resize_file(dir / "BUNDLE.000", Stored + BigEntry);
    fs::create_directory(dir / "DIR");
    writeFile(dir / "DIR/big", "kept");
    // The links in /proc hold resolved paths, so the folder has to be resolved as well before the
    // prefixes are compared.
    const fs::path output = fs::canonical(dir / "DIR");
    bool caught = false;
    const ToolRun run = runTool(
        {"extract", "--overwrite", "-o", "DIR", "BUNDLE.000"}, dir.path(),
        {.out = {}, .fileSizeLimit = 0, .unprivileged = false, .whileRunning = [&](pid_t pid) {
             // The deadline keeps a tool that never writes from hanging the test; the signal is
             // sent even then, and caught stays false.
             const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
             while (!writesBelow(pid, output) && std::chrono::steady_clock::now() < deadline)
                 std::this_thread::sleep_for(std::chrono::microseconds(200));
             caught = writesBelow(pid, output);
             ::kill(pid, row.signal);
         }});

    ASSERT_TRUE(caught) << "the tool was never seen writing";
    // For SIGTERM, 15, this is 143.
    EXPECT_EQ(run.status, 128 + row.signal);
    EXPECT_EQ(diskListing(dir / "DIR"), Lines{"big=kept"});
#endif
}

INSTANTIATE_TEST_SUITE_P(Signals, SignalTest,
                         testing::Values(Interrupt{"Terminate", SIGTERM},
                                         Interrupt{"Interrupt", SIGINT}),
                         [](const auto& row) { return row.param.title; });

// Where a replace in place is when it is interrupted: writing the new
// archive, or with it whole, writing the backup; on a file system with
// unnamed files, or without, where both have hidden names.
struct ReplaceInterrupt {
    std::string title;
    int signal;
    // How many files are open for writing at that moment: 1 for the new archive alone, 2 when the
    // backup is open beside it.
    int filesBeingWritten;
    bool unnamedFiles;
};

void PrintTo(const ReplaceInterrupt& row, std::ostream* out) {
    *out << row.title;
}

class ReplaceSignalTest : public testing::TestWithParam<ReplaceInterrupt> {};

TEST_P(ReplaceSignalTest, LeavesTheArchiveAndNothingElse) {
#ifdef _WIN32
    GTEST_SKIP() << "signals a process and finds its files through /proc";
#else
    const ReplaceInterrupt& row = GetParam();
    TempDir dir;
    fs::create_directory(dir / "DIR");
    writeFile(dir / "DIR/GAME.DAT", dataFileWithFiles({{"one", "first"}, {"two", "second"}}));
    // Stretches the small archive to 256 MiB, so that copying it lasts long enough to be seen.
    fs::resize_file(dir / "DIR/GAME.DAT", BigEntry / 2);
    writeFile(dir / "new.bin", "SECOND");
    const Lines before = namesAndSizes(dir / "DIR");
    const fs::path folder = fs::canonical(dir / "DIR");
    bool caught = false;
    const ToolRun run =
        runTool({"replace", "--in-place", "DIR/GAME.DAT", "two=new.bin"}, dir.path(),
                {.out = {}, .noUnnamedFiles = !row.unnamedFiles, .whileRunning = [&](pid_t pid) {
                     const auto deadline =
                         std::chrono::steady_clock::now() + std::chrono::seconds(20);
                     while (filesWrittenBelow(pid, folder) < row.filesBeingWritten &&
                            std::chrono::steady_clock::now() < deadline)
                         std::this_thread::sleep_for(std::chrono::microseconds(100));
                     // Must be equal, not just enough: a tool already at 2 files when 1 was wanted
                     // has passed the point under test.
                     caught = filesWrittenBelow(pid, folder) == row.filesBeingWritten;
                     ::kill(pid, row.signal);
                 }});

    ASSERT_TRUE(caught) << "the tool was never seen at that point";
    EXPECT_EQ(run.status, 128 + row.signal);
    EXPECT_EQ(namesAndSizes(dir / "DIR"), before);
    std::ifstream archive(dir / "DIR/GAME.DAT", std::ios::binary);
    // 8 bytes precede the contents, and "first" and "second" take 5 + 6, which makes 19. The
    // replacement "SECOND" is as long as the old text, so sizes alone might not show that it had
    // been written.
    std::string stored(19, '\0');
    archive.read(stored.data(), static_cast<std::streamsize>(stored.size()));
    EXPECT_EQ(stored.substr(8), "firstsecond");
#endif
}

INSTANTIATE_TEST_SUITE_P(
    Signals, ReplaceSignalTest,
    testing::Values(
        ReplaceInterrupt{"TerminateWritingTheArchive", SIGTERM, 1, true},
        ReplaceInterrupt{"InterruptWritingTheBackup", SIGINT, 2, true},
        ReplaceInterrupt{"TerminateWritingTheArchiveUnderAHiddenName", SIGTERM, 1, false},
        ReplaceInterrupt{"InterruptWritingTheBackupUnderAHiddenName", SIGINT, 2, false}),
    [](const auto& row) { return row.param.title; });

} // namespace
