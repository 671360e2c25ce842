#include "DiskListing.h"
#include "RunTool.h"
#include "fixture/ArchiveImages.h"
#include "fixture/TempDir.h"

#include <chrono>
#include <csignal>
#include <filesystem>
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
    std::error_code error;
    for (const auto& fd : fs::directory_iterator("/proc/" + std::to_string(pid) + "/fd", error)) {
        std::error_code unreadable;
        if (fs::read_symlink(fd.path(), unreadable).string().starts_with(folder.string() + "/"))
            return true;
    }
    return false;
}
#endif

struct Interrupt {
    std::string title;
    int signal;
};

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
    fs::resize_file(dir / "BUNDLE.000", Stored + BigEntry);
    fs::create_directory(dir / "DIR");
    writeFile(dir / "DIR/big", "kept");
    const fs::path output = fs::canonical(dir / "DIR");
    bool caught = false;
    const ToolRun run = runTool(
        {"extract", "--overwrite", "-o", "DIR", "BUNDLE.000"}, dir.path(),
        {.out = {}, .fileSizeLimit = 0, .unprivileged = false, .whileRunning = [&](pid_t pid) {
             const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
             while (!writesBelow(pid, output) && std::chrono::steady_clock::now() < deadline)
                 std::this_thread::sleep_for(std::chrono::microseconds(200));
             caught = writesBelow(pid, output);
             ::kill(pid, row.signal);
         }});

    ASSERT_TRUE(caught) << "the tool was never seen writing";
    EXPECT_EQ(run.status, 128 + row.signal);
    EXPECT_EQ(diskListing(dir / "DIR"), Lines{"big=kept"});
#endif
}

INSTANTIATE_TEST_SUITE_P(Signals, SignalTest,
                         testing::Values(Interrupt{"Terminate", SIGTERM},
                                         Interrupt{"Interrupt", SIGINT}),
                         [](const auto& row) { return row.param.title; });

} // namespace
