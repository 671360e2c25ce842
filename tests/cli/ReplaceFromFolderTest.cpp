#include "DiskListing.h"
#include "RunTool.h"
#include "archive/Platform.h"
#include "fixture/ArchiveImages.h"
#include "fixture/TempDir.h"

#include <algorithm>
#include <chrono>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <thread>
#ifndef _WIN32
#include <csignal>
#include <sys/wait.h>
#endif

using namespace tarnvik;
using namespace tarnvik::cli::test;
using namespace tarnvik::fixture;
namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

namespace {

Lines linesOf(const std::string& text) {
    Lines lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// A file edited in the extracted folder: the entry PATH (as list shows it)
// is to hold `bytes`.
struct Edit {
    std::string path;
    std::string bytes;
};

struct RoundTrip {
    std::string title;
    std::string fileName;
    std::function<std::string()> image;
    std::vector<Edit> edits;
};

void PrintTo(const RoundTrip& row, std::ostream* out) {
    *out << row.title;
}

std::string examplesFile(const char* name) {
    return readFile(fs::path(TARNVIK_EXAMPLES_DIR) / name);
}

// Where an extraction of the whole archive writes the entry PATH: the one
// file an extraction of that entry alone writes, as an entry's name does not
// depend on what else is selected.
std::string extractedAs(const fs::path& work, const std::string& archive, const std::string& path,
                        const std::string& folder) {
    const ToolRun run = runTool({"extract", "-o", folder, archive, path}, work);
    EXPECT_EQ(run.status, 0) << run.err;
    std::vector<std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(work / folder))
        if (entry.is_regular_file())
            files.push_back(platform::utf8FromPath(entry.path().lexically_relative(work / folder)));
    EXPECT_EQ(files.size(), 1u) << path;
    return files.empty() ? std::string() : files.front();
}

class ReplaceFromFolder : public testing::TestWithParam<RoundTrip> {};

// The whole archive extracted, some files edited and one added, then put
// back: the archive gets exactly the edited files, as replacing them one by
// one gives it, and extracting it again gives the edited folder.
TEST_P(ReplaceFromFolder, RoundTripsAnEditedExtraction) {
    const RoundTrip& row = GetParam();
    TempDir work;
    const std::string original = row.image();
    writeFile(work / row.fileName, original);
    ASSERT_EQ(runTool({"extract", "-o", "X", row.fileName}, work.path()).status, 0);

    Lines namedReplacements;
    Lines expectedReport;
    for (std::size_t i = 0; i < row.edits.size(); ++i) {
        const Edit& edit = row.edits[i];
        const std::string file =
            extractedAs(work.path(), row.fileName, edit.path, "ALONE" + std::to_string(i));
        const fs::path onDisk = work / "X" / platform::pathFromUtf8(file);
        const std::string old = readFile(onDisk);
        writeFile(onDisk, edit.bytes);
        namedReplacements.push_back(edit.path + "=" + platform::utf8FromPath(onDisk));
        expectedReport.push_back("replace   " + edit.path +
                                 (old.size() == edit.bytes.size()
                                      ? "  (same size, other bytes)"
                                      : "  (size " + std::to_string(old.size()) + " -> " +
                                            std::to_string(edit.bytes.size()) + ")"));
    }
    writeFile(work / "X" / "zz-added.txt", "no entry is written here");
    const Lines edited = diskListing(work / "X");

    const ToolRun dryRun =
        runTool({"replace", row.fileName, "--from", "X", "--dry-run"}, work.path());
    const ToolRun put = runTool({"replace", "-o", "OUT", row.fileName, "--from", "X"}, work.path());
    Lines expectedArgs{"replace", "-o", "EXPECTED", row.fileName};
    expectedArgs.insert(expectedArgs.end(), namedReplacements.begin(), namedReplacements.end());
    ASSERT_EQ(runTool(expectedArgs, work.path()).status, 0);

    ASSERT_EQ(put.status, 0) << put.err;
    EXPECT_TRUE(readFile(work / "OUT") == readFile(work / "EXPECTED"));
    EXPECT_TRUE(readFile(work / row.fileName) == original);
    ASSERT_EQ(runTool({"extract", "--kind", row.fileName.ends_with(".DAT") ? "data" : "bundle",
                       "-o", "AGAIN", "OUT"},
                      work.path())
                  .status,
              0);
    Lines again = diskListing(work / "AGAIN");
    again.push_back("zz-added.txt=no entry is written here");
    std::sort(again.begin(), again.end());
    EXPECT_EQ(again, edited);

    const Lines report = linesOf(put.out);
    Lines replaced;
    std::copy_if(report.begin(), report.end(), std::back_inserter(replaced),
                 [](const std::string& line) { return line.starts_with("replace "); });
    EXPECT_EQ(replaced, expectedReport) << put.out;
    EXPECT_NE(put.out.find("no entry  X/zz-added.txt"), std::string::npos) << put.out;
    // A dry run reports the same and writes nothing.
    ASSERT_EQ(dryRun.status, 0) << dryRun.err;
    const Lines dryReport = linesOf(dryRun.out);
    ASSERT_FALSE(dryReport.empty());
    EXPECT_EQ(Lines(dryReport.begin(), dryReport.end() - 1),
              Lines(report.begin(), report.end() - 1));
    EXPECT_TRUE(dryReport.back().ends_with("; nothing written (--dry-run)")) << dryReport.back();

    // In place, the same archive, the old one kept as the backup; put back
    // again, nothing differs and nothing is written.
    fs::create_directory(work / "IN");
    writeFile(work / "IN" / row.fileName, original);
    const std::string inPlace = platform::utf8FromPath(fs::path("IN") / row.fileName);
    const ToolRun replacedInPlace =
        runTool({"replace", "--in-place", inPlace, "--from", "X"}, work.path());
    ASSERT_EQ(replacedInPlace.status, 0) << replacedInPlace.err;
    EXPECT_TRUE(readFile(work / "IN" / row.fileName) == readFile(work / "EXPECTED"));
    EXPECT_TRUE(readFile(work / "IN" / (row.fileName + ".orig")) == original);
    fs::remove(work / "IN" / (row.fileName + ".orig"));
    const ToolRun nothingLeft =
        runTool({"replace", "--in-place", inPlace, "--from", "X"}, work.path());
    EXPECT_EQ(nothingLeft.status, 0) << nothingLeft.err;
    EXPECT_TRUE(linesOf(nothingLeft.out).back().starts_with("0 entries replaced, "))
        << nothingLeft.out;
    EXPECT_FALSE(fs::exists(work / "IN" / (row.fileName + ".orig")));
}

#ifndef _WIN32
// A folder no entry has, which the user cannot read (lost+found at the top
// of a file system), is listed and does not stop the files going back.
TEST(ReplaceFromFolderExtras, AnUnreadableFolderWithoutAnEntryIsListed) {
    TempDir work;
    fs::permissions(work.path(), fs::perms::all);
    writeFile(work / "GAME.DAT", dataFileWithFiles({{"a.txt", "old"}}));
    fs::create_directories(work / "X/lost+found");
    writeFile(work / "X/a.txt", "new");
    writeFile(work / "X/lost+found/x", "x");
    fs::permissions(work / "X/lost+found", fs::perms::owner_all);

    ToolProcess process;
    process.unprivileged = true;
    const ToolRun run =
        runTool({"replace", "GAME.DAT", "--from", "X", "--dry-run"}, work.path(), process);

    if (run.status == CannotRunUnprivileged)
        GTEST_SKIP() << "the user nobody cannot run the tool from this build folder";
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(linesOf(run.out),
              (Lines{"replace   a.txt  (same size, other bytes)", "no entry  X/lost+found/",
                     "1 entry to replace, 0 the same, 1 file without an entry, 0 entries without "
                     "a file; nothing written (--dry-run)"}));
}

// A folder named in Latin-1, not UTF-8, is reported in both forms as valid
// UTF-8, its byte as \xNN.
TEST(ReplaceFromFolderExtras, AFolderNameThatIsNotUtf8IsReportedAsValidUtf8) {
    TempDir work;
    writeFile(work / "GAME.DAT", dataFileWithFiles({{"a.txt", "old"}}));
    fs::create_directories(work / "caf\xE9");
    writeFile(work / "caf\xE9/a.txt", "new");
    writeFile(work / "caf\xE9/b.txt", "no entry");

    const ToolRun text =
        runTool({"replace", "GAME.DAT", "--from", "caf\xE9", "--dry-run"}, work.path());
    const ToolRun json =
        runTool({"replace", "GAME.DAT", "--from", "caf\xE9", "--dry-run", "--json"}, work.path());

    EXPECT_EQ(text.status, 0) << text.err;
    EXPECT_EQ(linesOf(text.out).at(1), "no entry  caf\\xE9/b.txt");
    EXPECT_EQ(json.status, 0) << json.err;
    EXPECT_EQ(linesOf(json.out),
              (Lines{"{\"change\":\"replace\",\"path\":\"a.txt\",\"file\":\"caf\\\\xE9/a.txt\","
                     "\"old_size\":3,\"new_size\":3}",
                     "{\"change\":\"no-entry\",\"file\":\"caf\\\\xE9/b.txt\"}"}));
}
#endif

#ifndef _WIN32
// The names below `root`, sorted.
Lines namesBelow(const fs::path& root) {
    Lines names;
    for (const auto& entry : fs::recursive_directory_iterator(root))
        names.push_back(entry.path().lexically_relative(root).generic_string());
    std::sort(names.begin(), names.end());
    return names;
}

// Whether the process has `file` open.
bool hasOpen(pid_t pid, const fs::path& file) {
    std::error_code error;
    for (const auto& fd : fs::directory_iterator("/proc/" + std::to_string(pid) + "/fd", error)) {
        std::error_code unreadable;
        if (fs::read_symlink(fd.path(), unreadable) == file)
            return true;
    }
    return false;
}

// Stops the process while it has `file` open, and tells whether it did.
bool stopWhileOpen(pid_t pid, const fs::path& file) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!hasOpen(pid, file) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    ::kill(pid, SIGSTOP);
    // Left to be waited for by whoever started it.
    siginfo_t info{};
    return ::waitid(P_PID, static_cast<id_t>(pid), &info, WSTOPPED | WEXITED | WNOWAIT) == 0 &&
           info.si_code == CLD_STOPPED && hasOpen(pid, file);
}

// A change to the edited a.txt, once the tool has compared it.
struct LateChange {
    std::string title;
    std::function<void(const fs::path& work)> make;
};

void PrintTo(const LateChange& row, std::ostream* out) {
    *out << row.title;
}

class ChangedAfterComparing : public testing::TestWithParam<LateChange> {};

// The archive holds a.txt, then half a gigabyte of z.bin; the folder holds
// a.txt edited and z.bin as it is. The tool is stopped while it compares
// z.bin, a.txt is changed, and the tool goes on: it writes nothing, neither
// bytes it did not compare nor a size it did not report.
TEST_P(ChangedAfterComparing, IsRefusedAndNothingIsWritten) {
    constexpr std::uint32_t Big = 512u << 20;
    constexpr std::uint64_t Stored = BundleDirectoryPosition + 2 * BundleRecordSize;
    TempDir work;
    std::string image =
        bundleImage({{"\\a.txt", 9, Stored - 24}, {"\\z.bin", Big, Stored + 9 - 24}});
    ASSERT_EQ(image.size(), Stored);
    writeFile(work / "BUNDLE.000", image + "original!");
    fs::resize_file(work / "BUNDLE.000", Stored + 9 + Big);
    fs::create_directory(work / "X");
    writeFile(work / "X/a.txt", "edited, longer!");
    writeFile(work / "X/z.bin", "");
    fs::resize_file(work / "X/z.bin", Big);
    writeFile(work / "private.txt", "the user's own secret bytes");
    fs::permissions(work / "private.txt", fs::perms::owner_read | fs::perms::owner_write);
    const fs::path big = fs::canonical(work / "X/z.bin");
    bool caught = false;
    Lines changed;

    const ToolRun run = runTool(
        {"replace", "-o", "OUT", "BUNDLE.000", "--from", "X"}, work.path(),
        {.out = {}, .fileSizeLimit = 0, .unprivileged = false, .whileRunning = [&](pid_t pid) {
             caught = stopWhileOpen(pid, big);
             if (caught)
                 GetParam().make(work.path());
             changed = namesBelow(work.path());
             ::kill(pid, SIGCONT);
         }});

    ASSERT_TRUE(caught) << "the tool was never seen comparing z.bin";
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "tarnvik-cli: X/a.txt changed since it was compared; nothing written\n");
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(namesBelow(work.path()), changed);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, ChangedAfterComparing,
    testing::Values(LateChange{"SwappedForALinkToAPrivateFile",
                               [](const fs::path& work) {
                                   fs::remove(work / "X/a.txt");
                                   fs::create_symlink("../private.txt", work / "X/a.txt");
                               }},
                    LateChange{"Grown",
                               [](const fs::path& work) {
                                   std::ofstream(work / "X/a.txt", std::ios::app)
                                       << " And thirty bytes more at once";
                               }}),
    [](const auto& row) { return row.param.title; });
#endif

const std::string Euros(150, '\x80');
const std::string EurosListed = [] {
    std::string text;
    for (int i = 0; i < 150; ++i)
        text += "\u20AC";
    return text;
}();

INSTANTIATE_TEST_SUITE_P(
    Rows, ReplaceFromFolder,
    testing::Values(
        RoundTrip{"ExampleBundle",
                  "BUNDLE.000",
                  [] { return examplesFile("BUNDLE.000"); },
                  {{"readme.txt", "shorter"},
                   {"art/ships/xwing.bmp", std::string(3126, 'x')},
                   {"data/levels/l02.txt", std::string(500, 'l')}}},
        RoundTrip{"ExampleDataFile",
                  "SAMPLE.DAT",
                  [] { return examplesFile("SAMPLE.DAT"); },
                  {{"text/intro.txt", "A longer introduction than the one stored before it."},
                   {"pictures/star.bmp", ""},
                   {"readme.txt", std::string(58, 'r')}}},
        // Names extraction writes under other names: safe names, ~N for a
        // second entry of one name, a file and a folder of one name, and
        // names too long for a file name.
        RoundTrip{"HostileBundle",
                  "BUNDLE.001",
                  [] {
                      return bundleWithFiles({{"\\a/b\\slash.txt", "slash"},
                                              {"\\..\\up.txt", "up"},
                                              {"\\.\\here.txt", "here"},
                                              {"\\ctl\\\x01\x1B[2J.txt", "control"},
                                              {"\\dup\\same.txt", "first"},
                                              {"\\dup\\same.txt", "second"},
                                              {"\\dup\\same~2.txt", "third"},
                                              {"\\clash", "file"},
                                              {"\\clash\\inside.txt", "folder"},
                                              {"\\" + Euros + "a.dat", "long a"},
                                              {"\\" + Euros + "b.dat", "long b"},
                                              {"\\empty\\\\file", "empty folder name"}});
                  },
                  {{"a\\x2Fb/slash.txt", "SLASH"},
                   {"../up.txt", "UP!"},
                   {"dup/same.txt#2", "SECOND"},
                   {"dup/same~2.txt", "3"},
                   {"clash/inside.txt", "in the folder named as a file"},
                   {EurosListed + "b.dat", "long b, edited"}}},
        RoundTrip{"HostileDataFile",
                  "HOSTILE.DAT",
                  [] {
                      return dataImage({{"..", 0, 0, 128},
                                        {"a/b", 0, 4},
                                        {"twin", 4, 1},
                                        {"twin", 5, 2},
                                        {"a\\b%", 7, 1},
                                        {"", 8, 1}},
                                       std::nullopt, "datadata");
                  },
                  {{"../a\\x2Fb", "A/B"}, {"../twin#2", "second twin"}, {"a\\\\b%", "BACKSLASH"}}}),
    [](const auto& row) { return row.param.title; });

} // namespace
