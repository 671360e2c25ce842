/*
 * Runs the command-line tool to mount archives through FUSE and looks at the result with ordinary
 * file calls from outside. main tries one mount first and gives up with a status of its own where
 * that fails, so the tests can assume a working FUSE. Most tests build an archive in a TempDir,
 * mount it through Mounted in the background or through runTool with a whileRunning callback in
 * the foreground, and compare the strings of readAll and treeOf with the bytes expected. A
 * background mount outlives the call that made it, so the guards that unmount are declared after
 * the TempDir and are destroyed before it.
 */
#include "RunTool.h"
#include "fixture/ArchiveImages.h"
#include "fixture/TempDir.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <iostream>
#include <iterator>
#include <map>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace tarnvik::cli::test;
using namespace tarnvik::fixture;
namespace fs = std::filesystem;

namespace {

// Searches the kernel's mount table for the path with a space on either side, so "/tmp/x/mnt" does
// not match a mount at "/tmp/x/mnt2". The path must be absolute and free of symbolic links, as the
// table lists it. Reading the table asks nothing of the mount's server, so this answers even when
// the server has gone.
bool isMounted(const fs::path& point) {
    std::ifstream table("/proc/self/mountinfo");
    const std::string wanted = " " + point.string() + " ";
    for (std::string line; std::getline(table, line);)
        if (line.find(wanted) != std::string::npos)
            return true;
    return false;
}

// Asks up to 500 times with 20 ms in between, so about ten seconds plus the time `ready` itself
// takes. The first call comes at once. Running out of time gives false and fails no test, so the
// caller has to check the result.
bool waitFor(const std::function<bool()>& ready) {
    for (int i = 0; i < 500; ++i) {
        if (ready())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

// Returns what std::system returns, 0 when fusermount3 succeeded. The path stands between single
// quotes in a shell command, so it must not contain one itself.
int unmount(const fs::path& point) {
    return std::system(("fusermount3 -u '" + point.string() + "' 2>/dev/null").c_str());
}

// Whether the process is gone: ended and reaped, or ended and waiting to be.
bool hasEnded(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(stat, line))
        return true;
    // The command name stands in parentheses and may itself contain spaces or ")", so the last ")"
    // is the one to count from. In "42 (a) b) Z 1" it is at index 8, and the state letter is two
    // further, at 10. "Z" marks a process that has ended but is not yet reaped.
    const std::size_t state = line.rfind(')') + 2;
    return state < line.size() && line[state] == 'Z';
}

// The process serving a mount in the background: the tool's own, started
// with exactly these arguments; 0 when there is none.
pid_t servingProcess(const std::vector<std::string>& args) {
    // /proc gives a command line as its arguments, each ended by a NUL, so the wanted one is built
    // the same way: the tool's path, then for example "mount\0a\0b\0". Comparing the whole string
    // keeps an argument from matching as part of a longer one.
    std::string wanted = std::string(TARNVIK_CLI) + '\0';
    for (const std::string& arg : args)
        wanted += arg + '\0';
    for (const fs::directory_entry& entry : fs::directory_iterator("/proc")) {
        const std::string name = entry.path().filename();
        // Entries of /proc whose names are not all digits are no processes; skipping them also
        // keeps std::stol below from throwing.
        if (name.find_first_not_of("0123456789") != std::string::npos)
            continue;
        // A process may end between the listing and this open. The stream then gives no bytes,
        // which cannot equal `wanted`, so the race needs no handling of its own.
        std::ifstream cmdline(entry.path() / "cmdline");
        const std::string found{std::istreambuf_iterator<char>(cmdline), {}};
        const auto pid = static_cast<pid_t>(std::stol(name));
        if (found == wanted && !hasEnded(pid))
            return pid;
    }
    return 0;
}

// Whether `folder` answers as an empty folder does, not as a mount whose
// server has gone ("Transport endpoint is not connected").
bool answersAsAnEmptyFolder(const fs::path& folder) {
    // The overload with an error code returns false on failure instead of throwing, so a dead
    // mount shows as a failed expectation and not as an exception.
    std::error_code error;
    return fs::is_empty(folder, error) && !error;
}

// Unmounts `point` at the end of a test, however the test ends.
struct UnmountedAtTheEnd {
    // Has to be the folder's real path: isMounted would not find a link in the mount table, and
    // the destructor would then leave the mount in place.
    fs::path point;
    ~UnmountedAtTheEnd() {
        if (isMounted(point))
            unmount(point);
    }
};

// A file's bytes as reads give them, followed by "!EIO" (or the error's
// number) where a read fails.
std::string readAll(const fs::path& path) {
    // A file that cannot be opened gives "!open 2" for a missing one, where 2 is the value of
    // ENOENT. Failures become part of the string so that tests and treeOf can compare them like
    // contents.
    const int file = ::open(path.c_str(), O_RDONLY);
    if (file < 0)
        return "!open " + std::to_string(errno);
    std::string bytes;
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(file, buffer, sizeof buffer);
        if (got < 0) {
            // What was read before the error stays in front of it, so "012345!EIO" says that six
            // bytes came through and the next read failed.
            bytes += errno == EIO ? "!EIO" : "!" + std::to_string(errno);
            break;
        }
        if (got == 0)
            break;
        bytes.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(file);
    return bytes;
}

// Every folder (ending in "/") and file below `top`, with a file's bytes.
std::map<std::string, std::string> treeOf(const fs::path& top) {
    std::map<std::string, std::string> tree;
    // Throws when a folder cannot be listed; readInParallel catches that in its child processes.
    // The map sorts by name, so two trees compare equal whatever order their folders are listed
    // in.
    for (auto it = fs::recursive_directory_iterator(top); it != fs::recursive_directory_iterator();
         ++it) {
        const std::string relative = fs::relative(it->path(), top).string();
        // The trailing "/" keeps an empty folder "a" apart from an empty file "a", which would
        // otherwise both be the name "a" with no bytes.
        if (it->is_directory())
            tree[relative + "/"] = "";
        else
            tree[relative] = readAll(it->path());
    }
    return tree;
}

// An archive shown at a mount point of its own, unmounted at the end.
class Mounted {
public:
    // Mounts without -f, so runTool returns while a background process goes on serving. A failed
    // mount does not throw: the test must check status() before it uses point(), or it would look
    // into the plain folder underneath.
    Mounted(const TempDir& work, const std::string& archive) : point_(work / "mnt") {
        fs::create_directory(point_);
        const ToolRun run = runTool({"mount", archive, point_.string()}, work.path());
        status_ = run.status;
        err_ = run.err;
    }
    // Looks first, because the mount may have failed in the constructor, and then there is nothing
    // to unmount.
    ~Mounted() {
        if (isMounted(point_))
            unmount(point_);
    }
    // A copy would unmount the folder at its own end, while the other object still relies on it.
    Mounted(const Mounted&) = delete;
    Mounted& operator=(const Mounted&) = delete;

    const fs::path& point() const { return point_; }
    int status() const { return status_; }
    const std::string& err() const { return err_; }

private:
    fs::path point_;
    int status_ = -1;
    std::string err_;
};

// One row of the comparison between mount and extract. `archiveName` is the name the archive gets
// in the test's folder and, when `image` is empty, also the name it is copied from in the examples
// folder.
struct Shown {
    std::string title;
    std::string archiveName;
    std::string image; // empty: the example of that name
    // Files the mount shows but extract does not write: they run past the
    // end of the archive, and reading them fails after the bytes there are.
    std::map<std::string, std::string> pastTheEnd;
};

// GoogleTest finds this by its name and argument type and uses it to print a parameter, so a
// failure shows the row's title and not the bytes of a whole archive.
void PrintTo(const Shown& row, std::ostream* out) {
    *out << row.title;
}

std::string bundleWithEntryPastTheEnd() {
    std::string image = bundleWithFiles({{"\\ok.txt", "fine"}, {"\\cut.bin", "0123456789"}});
    image.resize(image.size() - 4);
    return image;
}

class MountShows : public testing::TestWithParam<Shown> {};

// The tree and every byte are those extract writes; diff -r agrees.
TEST_P(MountShows, WhatExtractWrites) {
    const Shown& row = GetParam();
    TempDir work;
    const std::string archive = (work / row.archiveName).string();
    if (row.image.empty())
        fs::copy_file(fs::path(TARNVIK_EXAMPLES_DIR) / row.archiveName, archive);
    else
        writeFile(archive, row.image);
    // A file running past the end of the archive makes extract finish with status 1 instead of 0,
    // so the row's own list decides which one is expected.
    ASSERT_EQ(runTool({"extract", "-o", "out", row.archiveName}, work.path()).status,
              row.pastTheEnd.empty() ? 0 : 1);

    const Mounted mounted(work, row.archiveName);
    ASSERT_EQ(mounted.status(), 0) << mounted.err();
    ASSERT_TRUE(isMounted(mounted.point()));

    std::map<std::string, std::string> expected = treeOf(work / "out");
    // The files extract leaves out are added by hand. insert keeps an entry already there, so had
    // extract written cut.bin after all, its version would stay and the comparison would show the
    // difference.
    expected.insert(row.pastTheEnd.begin(), row.pastTheEnd.end());
    EXPECT_EQ(treeOf(mounted.point()), expected);
    // diff would report the cut files as missing from "out", so it runs just for rows where both
    // trees should be the same. It checks the result without relying on treeOf or readAll.
    if (row.pastTheEnd.empty()) {
        EXPECT_EQ(std::system(("diff -r '" + (work / "out").string() + "' '" +
                               mounted.point().string() + "'")
                                  .c_str()),
                  0);
    }
}

// The hostile rows do not spell out what becomes of names with "..", slashes, control characters,
// duplicates, empty parts or bytes that are not UTF-8. Whatever extract makes of them, the mount
// must make the same. The explicit length 5 in "nul\0x" keeps the NUL and the "x" after it, which
// a plain string literal would lose.
INSTANTIATE_TEST_SUITE_P(
    Archives, MountShows,
    testing::Values(Shown{"BundleExample", "BUNDLE.000", "", {}},
                    Shown{"DataFileExample", "SAMPLE.DAT", "", {}},
                    Shown{"HostileBundleNames",
                          "BUNDLE.001",
                          bundleWithFiles({{"\\a/b\\slash.txt", "slash"},
                                           {"\\..\\up.txt", "up"},
                                           {"\\.\\here.txt", "here"},
                                           {"\\ctl\\\x01\x1B[2J.txt", "control"},
                                           {"\\dup\\same.txt", "first"},
                                           {"\\dup\\same.txt", "second"},
                                           {"\\clash", "file"},
                                           {"\\clash\\inside.txt", "folder"},
                                           {"\\" + std::string(120, '\xE9') + ".txt", "long"},
                                           {"\\empty\\\\file", "empty folder name"}}),
                          {}},
                    Shown{"HostileDataFileNames",
                          "HOSTILE.DAT",
                          dataImage({{"..", 0, 0, 64},
                                     {"a/b", 0, 4},
                                     {"twin", 4, 1},
                                     {"twin", 5, 2},
                                     {std::string("nul\0x", 5), 7, 1},
                                     {"", 8, 1}},
                                    std::nullopt, "datadata"),
                          {}},
                    Shown{"EntryPastTheEnd",
                          "BUNDLE.002",
                          bundleWithEntryPastTheEnd(),
                          {{"cut.bin", "012345!EIO"}}}));

TEST(Mount, AttributesAreTheArchivesAndStable) {
    TempDir work;
    writeFile(work / "BUNDLE.000", bundleWithFiles({{"\\dir\\file.txt", "12345"}}));
    struct stat archive {};
    ASSERT_EQ(::stat((work / "BUNDLE.000").c_str(), &archive), 0);
    const Mounted mounted(work, "BUNDLE.000");
    ASSERT_EQ(mounted.status(), 0) << mounted.err();

    struct stat folder {};
    struct stat file {};
    ASSERT_EQ(::stat((mounted.point() / "dir").c_str(), &folder), 0);
    ASSERT_EQ(::stat((mounted.point() / "dir" / "file.txt").c_str(), &file), 0);
    // The whole mode is compared, type and permissions together, so one stray write bit would fail
    // the test.
    EXPECT_EQ(folder.st_mode, S_IFDIR | 0555);
    EXPECT_EQ(file.st_mode, S_IFREG | 0444);
    EXPECT_EQ(file.st_size, 5);
    // The owner expected is the user running this test, who also runs the tool, and not something
    // taken from the archive.
    EXPECT_EQ(file.st_uid, ::getuid());
    EXPECT_EQ(file.st_gid, ::getgid());
    EXPECT_EQ(file.st_mtim.tv_sec, archive.st_mtim.tv_sec);
    EXPECT_EQ(folder.st_mtim.tv_sec, archive.st_mtim.tv_sec);
    // The file is opened and read between the two stat calls, so the inode number has to survive
    // use and not just a second look.
    readAll(mounted.point() / "dir" / "file.txt");
    struct stat again {};
    ASSERT_EQ(::stat((mounted.point() / "dir" / "file.txt").c_str(), &again), 0);
    EXPECT_EQ(again.st_ino, file.st_ino);
    EXPECT_NE(file.st_ino, folder.st_ino);
}

TEST(Mount, RefusesEveryWrite) {
    TempDir work;
    writeFile(work / "BUNDLE.000", bundleWithFiles({{"\\dir\\file.txt", "12345"}}));
    const Mounted mounted(work, "BUNDLE.000");
    ASSERT_EQ(mounted.status(), 0) << mounted.err();
    const fs::path file = mounted.point() / "dir" / "file.txt";
    const fs::path dir = mounted.point() / "dir";

    // Each call must fail with EROFS in particular. A refusal by permission bits would give EACCES
    // or EPERM instead, and would not hold for root.
    const struct Attempt {
        const char* what;
        std::function<int()> call;
    } attempts[] = {
        {"open for writing", [&] { return ::open(file.c_str(), O_WRONLY); }},
        {"create", [&] { return ::open((dir / "new").c_str(), O_WRONLY | O_CREAT, 0644); }},
        {"truncate", [&] { return ::truncate(file.c_str(), 0); }},
        {"mkdir", [&] { return ::mkdir((dir / "sub").c_str(), 0755); }},
        {"unlink", [&] { return ::unlink(file.c_str()); }},
        {"rmdir", [&] { return ::rmdir(dir.c_str()); }},
        {"rename", [&] { return ::rename(file.c_str(), (dir / "moved").c_str()); }},
        {"chmod", [&] { return ::chmod(file.c_str(), 0644); }},
        {"symlink", [&] { return ::symlink("x", (dir / "link").c_str()); }},
    };
    for (const Attempt& attempt : attempts) {
        // Cleared before each attempt, so that the EROFS of the one before cannot stand in for an
        // error this call did not set.
        errno = 0;
        EXPECT_EQ(attempt.call(), -1) << attempt.what;
        EXPECT_EQ(errno, EROFS) << attempt.what;
    }
    EXPECT_EQ(readAll(file), "12345");
}

TEST(Mount, EightProcessesReadAtOnce) {
    TempDir work;
    std::vector<StoredFile> files;
    // The sizes run from nothing to almost 70000 bytes: file 0 is empty, file 70 has 69790 bytes
    // and so needs more than one 64 KiB read, and file 71 wraps round to 787. The remainder by 7
    // spreads the files over seven folders.
    for (int i = 0; i < 200; ++i)
        files.push_back(
            {"\\d" + std::to_string(i % 7) + "\\f" + std::to_string(i),
             std::string(static_cast<std::size_t>(i * 997 % 70000), char('a' + i % 26))});
    writeFile(work / "BUNDLE.000", bundleWithFiles(files));
    ASSERT_EQ(runTool({"extract", "-o", "out", "BUNDLE.000"}, work.path()).status, 0);
    const std::map<std::string, std::string> expected = treeOf(work / "out");
    const Mounted mounted(work, "BUNDLE.000");
    ASSERT_EQ(mounted.status(), 0) << mounted.err();

    std::vector<pid_t> readers;
    for (int i = 0; i < 8; ++i) {
        // The child leaves through _exit, which runs no destructors. A normal return would run
        // those of its copies of `mounted` and `work`, and unmount the folder while the other
        // readers still use it.
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0)
            ::_exit(treeOf(mounted.point()) == expected ? 0 : 1);
        readers.push_back(pid);
    }
    for (const pid_t pid : readers) {
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
}

// A foreground mount ends, unmounted and with status 0, however it is told.
TEST(Mount, UnmountsOnSigtermSigintAndFusermount) {
    const struct Ending {
        const char* how;
        std::function<void(pid_t, const fs::path&)> end;
    } endings[] = {
        {"SIGTERM", [](pid_t pid, const fs::path&) { ::kill(pid, SIGTERM); }},
        {"SIGINT", [](pid_t pid, const fs::path&) { ::kill(pid, SIGINT); }},
        {"fusermount3 -u", [](pid_t, const fs::path& point) { unmount(point); }},
    };
    for (const Ending& ending : endings) {
        TempDir work;
        writeFile(work / "BUNDLE.000", bundleWithFiles({{"\\a.txt", "a"}}));
        const fs::path point = work / "mnt";
        fs::create_directory(point);
        bool wasMounted = false;
        const ToolRun run = runTool(
            {"mount", "-f", "BUNDLE.000", point.string()}, work.path(),
            {.out = {}, .fileSizeLimit = 0, .unprivileged = false, .whileRunning = [&](pid_t pid) {
                 // The tool's process exists before its mount does, so the callback waits for the
                 // mount to appear and reads a file through it before ending it.
                 wasMounted =
                     waitFor([&] { return isMounted(point); }) && readAll(point / "a.txt") == "a";
                 // Reached even when the mount never appeared, so that a signal still ends the
                 // foreground tool that runTool is waiting for.
                 ending.end(pid, point);
             }});
        EXPECT_TRUE(wasMounted) << ending.how;
        EXPECT_EQ(run.status, 0) << ending.how << ": " << run.err;
        EXPECT_FALSE(isMounted(point)) << ending.how;
        // A mount left by a failed case is taken down here, because `work` is destroyed at the end
        // of each pass.
        if (isMounted(point))
            unmount(point);
    }
}

// However the mount point is named, in the foreground or the background,
// SIGTERM, SIGINT and SIGHUP end the mount unmounted, and the folder answers
// again as before. A process in the background has moved to "/", where a
// relative name leads elsewhere; fusermount3 unmounts no link.
TEST(Mount, SignalsUnmountHoweverTheMountPointIsNamed) {
    const struct Name {
        const char* what;
        std::function<std::string(const fs::path& work)> given;
        bool throughALink = false;
    } names[] = {
        {"relative", [](const fs::path&) { return "mnt"; }},
        {"relative, ./ and a trailing /", [](const fs::path&) { return "./mnt/"; }},
        {"absolute", [](const fs::path& work) { return (work / "mnt").string(); }},
        {"a symbolic link", [](const fs::path&) { return "lnk"; }, true},
    };
    const struct Signal {
        const char* name;
        int number;
    } signals[] = {{"SIGTERM", SIGTERM}, {"SIGINT", SIGINT}, {"SIGHUP", SIGHUP}};
    // Four names, two modes and three signals make 24 mounts, each in a new folder, so that one
    // left broken cannot disturb the next.
    for (const Name& name : names)
        for (const bool foreground : {true, false})
            for (const Signal& signal : signals) {
                const std::string title = std::string(name.what) +
                                          (foreground ? ", foreground, " : ", background, ") +
                                          signal.name;
                TempDir work;
                // Absolute even when the mount point is relative: the temporary folder's name in
                // it makes the command line unlike that of other mounts, which servingProcess
                // relies on to find the right process.
                const std::string archive = work / "BUNDLE.000";
                writeFile(archive, bundleWithFiles({{"\\a.txt", "a"}}));
                const fs::path point = work / "mnt";
                fs::create_directory(point);
                fs::create_directory_symlink("mnt", work / "lnk");
                // The tool's message gives the resolved path, and the temporary folder may itself
                // be reached through a link, so the expected text is built from the canonical
                // path.
                const std::string real = fs::canonical(point).string();
                const UnmountedAtTheEnd unmounted{point};
                std::vector<std::string> args = {"mount", archive, name.given(work.path())};
                if (foreground)
                    args.insert(args.begin() + 1, "-f");
                const auto served = [&] {
                    return waitFor([&] { return isMounted(point); }) &&
                           readAll(point / "a.txt") == "a";
                };
                bool wasServed = false;
                const ToolRun run =
                    runTool(args, work.path(), {.out = {}, .whileRunning = [&](pid_t pid) {
                                                    // In the background the process passed here is the
                                                    // one runTool started, not the one that goes on
                                                    // serving. That one is looked up by its command line
                                                    // once runTool has returned.
                                                    if (!foreground)
                                                        return;
                                                    wasServed = served();
                                                    ::kill(pid, signal.number);
                                                }});
                if (!foreground) {
                    const pid_t server = servingProcess(args);
                    wasServed = server != 0 && served();
                    // With no server found nothing may be sent: kill with process 0 would signal
                    // the test's own process group.
                    if (server != 0) {
                        ::kill(server, signal.number);
                        // The server was started by the tool and is no child of this process, so
                        // waitpid cannot wait for it and its state in /proc is polled instead.
                        EXPECT_TRUE(waitFor([&] { return hasEnded(server); })) << title;
                    }
                }
                EXPECT_TRUE(wasServed) << title;
                EXPECT_EQ(run.status, 0) << title;
                // Just a link earns a message, as the name given is then not the one to unmount
                // by. Every other way of naming the folder must leave standard error empty.
                EXPECT_EQ(run.err, name.throughALink ? "tarnvik-cli: mounted at " + real +
                                                           ", where lnk leads; fusermount3 -u " +
                                                           real + " unmounts it\n"
                                                     : "")
                    << title;
                EXPECT_FALSE(isMounted(point)) << title;
                EXPECT_TRUE(answersAsAnEmptyFolder(point)) << title;
            }
}

// A mount point given as a symbolic link is mounted on the folder it leads
// to, and the tool names that folder: fusermount3 -u unmounts it by that
// name, not by the link's.
TEST(Mount, ThroughASymbolicLinkNamesTheRealFolder) {
    TempDir work;
    writeFile(work / "BUNDLE.000", bundleWithFiles({{"\\a.txt", "a"}}));
    fs::create_directory(work / "real");
    fs::create_directory_symlink("real", work / "lnk");
    // isMounted and unmount both need the resolved path; "lnk" appears nowhere in the mount table.
    const fs::path real = fs::canonical(work / "real");
    const UnmountedAtTheEnd unmounted{real};

    const ToolRun run = runTool({"mount", "BUNDLE.000", "lnk"}, work.path());
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "tarnvik-cli: mounted at " + real.string() +
                           ", where lnk leads; fusermount3 -u " + real.string() + " unmounts it\n");
    EXPECT_TRUE(isMounted(real));
    EXPECT_EQ(readAll(work / "lnk" / "a.txt"), "a");
    EXPECT_EQ(unmount(real), 0);
    EXPECT_FALSE(isMounted(real));
}

// `failed` counts the readers that could not be started, read wrongly, died or had to be killed,
// so 0 means that each reader started got the right bytes. `timedOut` tells a hang from wrong
// contents.
struct Readers {
    int failed = 0;
    bool timedOut = false;
};

// Runs `count` processes that each call `read` (true when they read what
// they should) and waits for them `limit` at most. Past it, `whenStuck` runs
// before the readers are killed: a reader waiting on a mount that waits on
// itself sleeps beyond the reach of signals until the mount's server is gone.
Readers readInParallel(int count, const std::function<bool()>& read, std::chrono::seconds limit,
                       const std::function<void()>& whenStuck) {
    Readers readers;
    std::vector<pid_t> running;
    for (int i = 0; i < count; ++i) {
        const pid_t pid = ::fork();
        if (pid == 0) {
            bool readWell = false;
            // An exception must not leave the child, or it would unwind through the copied test
            // and run the destructors that unmount the folder.
            try {
                readWell = read();
            } catch (const std::exception&) {
                // A folder that cannot be listed: the reader failed.
            }
            ::_exit(readWell ? 0 : 1);
        }
        if (pid < 0)
            ++readers.failed;
        else
            running.push_back(pid);
    }
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!running.empty()) {
        // WNOHANG makes waitpid return 0 for a reader still at work, which stays in the list. One
        // that has ended is reaped and dropped, so each is counted once.
        std::erase_if(running, [&](pid_t pid) {
            int status = 0;
            if (::waitpid(pid, &status, WNOHANG) != pid)
                return false;
            if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
                ++readers.failed;
            return true;
        });
        if (!running.empty() && std::chrono::steady_clock::now() > deadline) {
            readers.timedOut = true;
            whenStuck();
            // The wait after the kill has no limit. It relies on `whenStuck` having ended the
            // server, without which a stuck reader might not die and this loop would not end.
            for (const pid_t pid : running) {
                ::kill(pid, SIGKILL);
                ::waitpid(pid, nullptr, 0);
                ++readers.failed;
            }
            running.clear();
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return readers;
}

// Mounted over the folder that holds the archive, the mount reads the
// archive through the descriptor it opened, never by its path, which now
// leads into the mount itself: reads give the entries' bytes, with more
// readers at once than the mount has threads.
TEST(Mount, OverTheArchivesOwnFolder) {
    TempDir work;
    std::vector<StoredFile> files;
    std::map<std::string, std::string> expected;
    for (int i = 0; i < 48; ++i) {
        // Pads the number to five digits: 7 gives "f00007" and 12 gives "f00012".
        const std::string name = "f" + std::string(i < 10 ? "0000" : "000") + std::to_string(i);
        // The sizes go from 4096 to 51096 bytes, each file filled with one letter, so bytes taken
        // from a neighbouring entry would usually show.
        files.push_back({name, std::string(static_cast<std::size_t>(4096 + i * 1000),
                                           static_cast<char>('a' + i % 26))});
        expected[name] = files.back().content;
    }
    const fs::path folder = work / "g";
    fs::create_directory(folder);
    writeFile(folder / "GAME.DAT", dataFileWithFiles(files));
    const UnmountedAtTheEnd unmounted{folder};

    std::string firstRead;
    Readers readers;
    const ToolRun run =
        runTool({"mount", "-f", "g/GAME.DAT", "g"}, work.path(),
                {.out = {}, .whileRunning = [&](pid_t tool) {
                     if (waitFor([&] { return isMounted(folder); })) {
                         firstRead = readAll(folder / "f00000");
                         // Each of the 24 processes reads the whole tree. `expected` has no
                         // GAME.DAT, so equality also shows that the mount hides the archive's own
                         // file. If they hang, killing the tool ends the server they wait for.
                         readers = readInParallel(
                             24, [&] { return treeOf(folder) == expected; },
                             std::chrono::seconds(30), [&] { ::kill(tool, SIGKILL); });
                     }
                     ::kill(tool, SIGTERM);
                 }});
    // Compared inside EXPECT_TRUE so that a failure prints 16 bytes and not thousands. The string
    // is empty when the mount did not appear, so that case fails here, while the counts in
    // `readers` would still be zero.
    EXPECT_TRUE(firstRead == expected["f00000"]) << "read " << firstRead.substr(0, 16) << "...";
    EXPECT_FALSE(readers.timedOut);
    EXPECT_EQ(readers.failed, 0);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_FALSE(isMounted(folder));
}

// An archive shortened while mounted: what lies past the new end reads as
// an error, never as other bytes, and the mount goes on answering.
TEST(Mount, ArchiveTruncatedWhileMounted) {
    TempDir work;
    writeFile(work / "GAME.DAT",
              dataImage({{"first", 8, 5}, {"second", 13, 6}}, std::nullopt, "hello world!"));
    const Mounted mounted(work, "GAME.DAT");
    ASSERT_EQ(mounted.status(), 0) << mounted.err();
    EXPECT_EQ(readAll(mounted.point() / "first"), "hello");

    // The new end at 10 lies before "second", which starts at 13, so not one of its bytes is left.
    // "first" spans 8 to 13 and is cut in its middle; its contents are not checked afterwards.
    fs::resize_file(work / "GAME.DAT", 10);

    EXPECT_EQ(readAll(mounted.point() / "second"), "!EIO");
    EXPECT_TRUE(fs::exists(mounted.point() / "first"));
    // Counts names and not contents: both files must still be listed, even if reading them gives
    // an error.
    EXPECT_EQ(treeOf(mounted.point()).size(), 2u);
}

TEST(Mount, ArchiveReplacedWhileMountedReadsAsAnError) {
    TempDir work;
    writeFile(work / "GAME.DAT", dataImage({{"only", 8, 5}}, std::nullopt, "hello"));
    const Mounted mounted(work, "GAME.DAT");
    ASSERT_EQ(mounted.status(), 0) << mounted.err();
    // The same entry, offset and length with other bytes. Neither "hello" from the old file nor
    // "HELLO" from the new one may come back, just the error.
    writeFile(work / "NEW.DAT", dataImage({{"only", 8, 5}}, std::nullopt, "HELLO"));
    fs::rename(work / "NEW.DAT", work / "GAME.DAT");

    EXPECT_EQ(readAll(mounted.point() / "only"), "!EIO");
}

// Returns once the file system stamps changes later than `file`'s last one,
// so that a change made from now on shows in its change time.
void waitForTheClockToPass(const fs::path& file) {
    // File times advance in ticks of the kernel's clock, so two changes close together can carry
    // the same change time. Rewriting a probe file until its stamp differs from that of `file`
    // shows that the tick has passed.
    struct stat before {};
    ASSERT_EQ(::stat(file.c_str(), &before), 0);
    // Placed next to `file` so that the same file system stamps both.
    const fs::path probe = file.parent_path() / "clock";
    const auto later = [&] {
        writeFile(probe, "");
        struct stat now {};
        return ::stat(probe.c_str(), &now) == 0 && (now.st_ctim.tv_sec != before.st_ctim.tv_sec ||
                                                    now.st_ctim.tv_nsec != before.st_ctim.tv_nsec);
    };
    ASSERT_TRUE(waitFor(later));
    fs::remove(probe);
}

// Changed while mounted in a way that keeps its length and its modification
// time, the archive makes reads fail as any other change does, rather than
// give bytes the tree does not describe.
TEST(Mount, ArchiveChangedWhileMountedReadsAsAnError) {
    const struct Change {
        const char* what;
        std::function<void(const fs::path& archive)> make;
    } changes[] = {
        {"rewritten in place at the same length, its modification time put back",
         [](const fs::path& archive) {
             struct stat before {};
             ASSERT_EQ(::stat(archive.c_str(), &before), 0);
             const int file = ::open(archive.c_str(), O_WRONLY);
             ASSERT_GE(file, 0);
             // Offset 8 is where the entry "only" starts, so exactly its five bytes change and the
             // archive keeps its length.
             EXPECT_EQ(::pwrite(file, "HELLO", 5, 8), 5);
             ::close(file);
             // utimensat can put back the access and modification times but not the change time,
             // which the kernel sets itself. That one is left as the trace of the rewrite.
             const timespec times[] = {before.st_atim, before.st_mtim};
             ASSERT_EQ(::utimensat(AT_FDCWD, archive.c_str(), times, 0), 0);
         }},
        {"removed", [](const fs::path& archive) { fs::remove(archive); }},
    };
    for (const Change& change : changes) {
        TempDir work;
        const fs::path archive = work / "GAME.DAT";
        writeFile(archive, dataImage({{"only", 8, 5}}, std::nullopt, "hello"));
        const Mounted mounted(work, "GAME.DAT");
        ASSERT_EQ(mounted.status(), 0) << mounted.err();
        // Without this wait the change could fall into the same clock tick as the writing of the
        // archive, leave the change time as it was, and let the test fail by chance.
        waitForTheClockToPass(archive);

        change.make(archive);

        EXPECT_EQ(readAll(mounted.point() / "only"), "!EIO") << change.what;
        // Reads fail, but the names stay visible: the mount goes on answering for its tree.
        EXPECT_TRUE(fs::exists(mounted.point() / "only")) << change.what;
    }
}

TEST(Mount, RefusesWhatItCannotMount) {
    TempDir work;
    writeFile(work / "BUNDLE.000", bundleWithFiles({{"\\a.txt", "a"}}));
    writeFile(work / "file", "");
    fs::create_directory(work / "mnt");
    // Each row must end with status 2 and exactly one line that gives the path as it was typed,
    // followed by the system's reason.
    const struct Refused {
        std::vector<std::string> args;
        std::string err;
    } rows[] = {
        {{"mount", "MISSING.DAT", "mnt"},
         "tarnvik-cli: Cannot open file MISSING.DAT: No such file or directory\n"},
        {{"mount", "BUNDLE.000", "nowhere"},
         "tarnvik-cli: Cannot mount at nowhere: No such file or directory\n"},
        {{"mount", "BUNDLE.000", "file"}, "tarnvik-cli: Cannot mount at file: Not a directory\n"},
    };
    for (const Refused& row : rows) {
        const ToolRun run = runTool(row.args, work.path());
        EXPECT_EQ(run.status, 2) << row.args[2];
        EXPECT_EQ(run.err, row.err) << row.args[2];
    }
    // The row with the missing archive names a folder that could be mounted on, so this checks
    // that the refusal left nothing there.
    EXPECT_FALSE(isMounted(work / "mnt"));
}

// Without access to FUSE the tool says so in one line.
TEST(Mount, SaysSoWhereFuseCannotBeReached) {
    TempDir work;
    // The folder, the archive and the mount point are opened to everybody, so that the
    // unprivileged user fails at /dev/fuse and not earlier at one of these.
    fs::permissions(work.path(), fs::perms::all, fs::perm_options::add);
    writeFile(work / "BUNDLE.000", bundleWithFiles({{"\\a.txt", "a"}}));
    fs::permissions(work / "BUNDLE.000", fs::perms::all, fs::perm_options::add);
    fs::create_directory(work / "mnt");
    fs::permissions(work / "mnt", fs::perms::all, fs::perm_options::add);
    if (::access("/dev/fuse", R_OK | W_OK) == 0 && ::geteuid() != 0)
        GTEST_SKIP() << "this user can reach /dev/fuse";
    const ToolRun run =
        runTool({"mount", "BUNDLE.000", "mnt"}, work.path(),
                {.out = {}, .fileSizeLimit = 0, .unprivileged = true, .whileRunning = {}});
    // Dropping privileges takes root, so another user cannot set up the case, and a run that could
    // not drop them says nothing about the tool.
    if (run.status == CannotRunUnprivileged || ::geteuid() != 0)
        GTEST_SKIP() << "needs root to run the tool as a user without FUSE";
    // On many systems the device is open to every user. The tool would then reach it without
    // privileges, and the message expected below would not come.
    struct stat device {};
    if (::stat("/dev/fuse", &device) == 0 && (device.st_mode & S_IROTH) &&
        (device.st_mode & S_IWOTH))
        GTEST_SKIP() << "every user may open /dev/fuse here";
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err,
              "tarnvik-cli: mount: FUSE is not available here: /dev/fuse: Permission denied\n");
}

// Why mounting cannot be tested here, or nothing: a mount of the example is
// tried, as a machine may have the device but not the right to mount.
std::optional<std::string> whyNoFuse() {
    if (::access("/dev/fuse", F_OK) != 0)
        return "no /dev/fuse";
    // The tests unmount with fusermount3, so without it mounts would be left behind even where
    // mounting works.
    if (std::system("command -v fusermount3 >/dev/null 2>&1") != 0)
        return "no fusermount3 (Debian's fuse3)";
    TempDir work;
    // The message is copied into the returned string before `mounted` is destroyed, and a trial
    // mount that worked is taken down again on return.
    const Mounted mounted(work, fs::path(TARNVIK_EXAMPLES_DIR) / "BUNDLE.000");
    if (mounted.status() != 0)
        return "a mount of examples/BUNDLE.000 failed: " + mounted.err();
    return std::nullopt;
}

} // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    // Runs before any test, so one reason is printed in place of a failure from each test. Status
    // 77 lets whoever started the program tell a skipped run from a passed one.
    if (const std::optional<std::string> reason = whyNoFuse()) {
        std::cout << "Skipped, FUSE cannot mount here: " << *reason << '\n';
        return 77;
    }
    return RUN_ALL_TESTS();
}
