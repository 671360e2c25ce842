/*
 * Runs the tool under faults of permissions, file size, output device and memory, and checks its
 * exit status and exact messages. For each table row a fresh workspace is prepared and listed
 * before and after the run: the two listings must agree outside DIR, while DIR must hold just what
 * the row names. Running out of memory has a test of its own, with its own archive.
 */
#include "DiskListing.h"
#include "RunTool.h"
#include "fixture/ArchiveImages.h"
#include "fixture/TempDir.h"

#include <functional>
#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/stat.h>
#endif

using namespace tarnvik::cli::test;
using namespace tarnvik::fixture;
namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

namespace {

// A run of the tool where the file system or the archive lets it down.
struct Fault {
    std::string title;
    // Runs after the three archives are written and before the first listing, so it may alter
    // them. It stays empty where the process settings alone make the fault.
    std::function<void(const fs::path& workspace)> prepare;
    Lines args;
    ToolProcess process;
    // In these rows 2 means the archive could not be opened, 1 that it was but some output was
    // lost, 0 that everything was written.
    int status;
    std::string err;
    Lines written; // below DIR
};

void PrintTo(const Fault& row, std::ostream* out) {
    *out << row.title;
}

// The lines of a listing that lie outside DIR.
Lines outsideDir(const Lines& listing) {
    // The slash in the prefix matters: "DIR/" and "DIR/a=1" are dropped, but a plain file called
    // DIR ("DIR=...") or a folder "locked/DIR/" stays and would show up as a difference.
    Lines outside;
    for (const std::string& line : listing)
        if (!line.starts_with("DIR/"))
            outside.push_back(line);
    return outside;
}

bool makeFifo(const fs::path& path) {
#ifdef _WIN32
    (void)path;
    return false;
#else
    return ::mkfifo(path.c_str(), 0666) == 0;
#endif
}

class FaultTest : public testing::TestWithParam<Fault> {};

TEST_P(FaultTest, IsReportedAndLeavesNothingOutsideDir) {
#ifdef _WIN32
    GTEST_SKIP() << "the faults are made with POSIX permissions, users, file-size limits and "
                    "/dev/full";
#endif
    const Fault& row = GetParam();
    TempDir workspace;
    // The user nobody, who runs the tool when the tests run as root, works here.
    fs::permissions(workspace.path(),
                    fs::perms::all & ~fs::perms::group_write & ~fs::perms::others_write);
    writeFile(workspace / "BUNDLE.000",
              bundleWithFiles({{"\\data\\a.txt", "hello"}, {"\\b.bin", "xyz"}}));
    writeFile(workspace / "GOOD.DAT", dataFileWithFiles({{"one", "1"}}));
    // Only "big" exceeds the 4096-byte limit of the DiskFull row; "after" follows it to show that
    // extraction goes on past the failed file.
    writeFile(
        workspace / "BIG.DAT",
        dataFileWithFiles({{"small", "abc"}, {"big", std::string(100000, 'b')}, {"after", "xyz"}}));
    // Calling an empty std::function would throw std::bad_function_call.
    if (row.prepare)
        row.prepare(workspace.path());
    // Taken after prepare, so that what the row itself adds, such as "locked/" or the fifo, is not
    // blamed on the tool.
    const Lines before = diskListing(workspace.path());

    const ToolRun run = runTool(row.args, workspace.path(), row.process);

    // This has to precede the expectations, since the status then tells of the test's surroundings
    // and not of the fault.
    if (run.status == CannotRunUnprivileged)
        GTEST_SKIP() << "the user nobody cannot run the tool from this build folder";
    EXPECT_EQ(run.status, row.status);
    EXPECT_EQ(run.err, row.err);
    // A missing DIR counts as an empty one, because the directory iterator would throw on it; a
    // row with nothing written therefore accepts either.
    EXPECT_EQ(fs::exists(workspace / "DIR") ? diskListing(workspace / "DIR") : Lines{},
              row.written);
    EXPECT_EQ(outsideDir(diskListing(workspace.path())), outsideDir(before));
}

// The permissions are set in a second step because the umask cuts down those given at creation;
// perms::all would otherwise often lose its write bits.
void makeFolder(const fs::path& path, fs::perms perms) {
    fs::create_directory(path);
    fs::permissions(path, perms);
}

// Mode 0555: anyone may enter and list the folder, but even its owner cannot create anything in
// it.
constexpr fs::perms ReadOnlyFolder = fs::perms::owner_read | fs::perms::owner_exec |
                                     fs::perms::group_read | fs::perms::group_exec |
                                     fs::perms::others_read | fs::perms::others_exec;

// Rows about permissions run unprivileged, since root passes such checks. A fileSizeLimit of 0
// sets no limit, as the Unprivileged row shows by writing its files under it.
INSTANTIATE_TEST_SUITE_P(
    Rows, FaultTest,
    testing::Values(
        Fault{"OutputFolderNotWritable",
              [](const fs::path& workspace) { makeFolder(workspace / "DIR", ReadOnlyFolder); },
              {"extract", "-o", "DIR", "BUNDLE.000"},
              {.out = {}, .fileSizeLimit = 0, .unprivileged = true, .whileRunning = {}},
              1,
              "tarnvik-cli: data/: Cannot create folder DIR/data: Permission denied; 1 file "
              "below it not written\n"
              "tarnvik-cli: b.bin: Cannot create file DIR/b.bin: Permission denied\n",
              {}},
        // Without the privilege to link a file by its descriptor alone.
        Fault{"Unprivileged",
              [](const fs::path& workspace) { makeFolder(workspace / "DIR", fs::perms::all); },
              {"extract", "-o", "DIR", "BUNDLE.000"},
              {.out = {}, .fileSizeLimit = 0, .unprivileged = true, .whileRunning = {}},
              0,
              "",
              {"b.bin=xyz", "data/", "data/a.txt=hello"}},
        Fault{"OutputFolderInAFolderNotWritable",
              [](const fs::path& workspace) { makeFolder(workspace / "locked", ReadOnlyFolder); },
              {"extract", "-o", "locked/DIR", "BUNDLE.000"},
              {.out = {}, .fileSizeLimit = 0, .unprivileged = true, .whileRunning = {}},
              1,
              "tarnvik-cli: Cannot create folder locked/DIR: Permission denied\n",
              {}},
        // The tool writes real files only, never through a link or a device,
        // so a file-size limit stands in for a full disk.
        Fault{"DiskFull",
              {},
              {"extract", "-o", "DIR", "BIG.DAT"},
              {.out = {}, .fileSizeLimit = 4096, .unprivileged = false, .whileRunning = {}},
              1,
              "tarnvik-cli: big: Stream write error: File too large; DIR/big not written\n",
              {"after=xyz", "small=abc"}},
        Fault{"ListingToAFullDisk",
              {},
              {"list", "GOOD.DAT"},
              {.out = "/dev/full", .fileSizeLimit = 0, .unprivileged = false, .whileRunning = {}},
              1,
              "tarnvik-cli: Stream write error\n",
              {}},
        // The files are written; the list of them is not, and that is told.
        Fault{"VerboseListToAFullDisk",
              {},
              {"extract", "-v", "-o", "DIR", "GOOD.DAT"},
              {.out = "/dev/full", .fileSizeLimit = 0, .unprivileged = false, .whileRunning = {}},
              1,
              "tarnvik-cli: Stream write error\n",
              {"one=1"}},
        Fault{"ArchiveIsAFifo",
              [](const fs::path& workspace) { ASSERT_TRUE(makeFifo(workspace / "fifo")); },
              {"extract", "--kind", "data", "-o", "DIR", "fifo"},
              {},
              2,
              "tarnvik-cli: Cannot open file fifo: Not a regular file\n",
              {}},
        Fault{"ArchiveUnreadable",
              [](const fs::path& workspace) {
                  fs::permissions(workspace / "GOOD.DAT", fs::perms::none);
              },
              {"extract", "-o", "DIR", "GOOD.DAT"},
              {.out = {}, .fileSizeLimit = 0, .unprivileged = true, .whileRunning = {}},
              2,
              "tarnvik-cli: Cannot open file GOOD.DAT: Permission denied\n",
              {}}),
    [](const auto& row) { return row.param.title; });

// A sparse Data file whose directory claims 4 GiB: reading it into a tree
// needs more memory than the tool may have. (Listing it takes no tree.)
TEST(OutOfMemory, IsAMessageAndExitStatus2NotAnAbort) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer needs more address space than the limit allows";
#elif defined(_WIN32)
    GTEST_SKIP() << "needs a limit on the address space, which Windows does not set per process";
#endif
    TempDir workspace;
    // The length is given because the bytes contain zeros, at which a plain C string would end.
    // Read as little-endian numbers they are 8, where the directory begins, and 0xFFFFFFF0, its
    // length.
    writeFile(workspace / "HUGE.DAT", std::string("\x08\0\0\0\xF0\xFF\xFF\xFF", 8));
    // Header plus claimed length, so the directory ends exactly at the end of the file and is not
    // refused as lying past it.
    fs::resize_file(workspace / "HUGE.DAT", 8 + 0xFFFFFFF0ull);

    ToolProcess process;
    process.addressSpaceLimit = 512ul << 20;
    const ToolRun run = runTool({"extract", "HUGE.DAT"}, workspace.path(), process);

    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, "tarnvik-cli: out of memory\n");
    EXPECT_EQ(run.out, "");
}

} // namespace
