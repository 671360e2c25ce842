#include "archive/Extraction.h"

#include "archive/Archive.h"
#include "fixture/ArchiveImages.h"
#include "fixture/ChainListing.h"
#include "fixture/TempDir.h"

#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <iostream>
#include <numeric>
#include <random>
#include <sys/stat.h>
#include <thread>

using namespace tarnvik;
using namespace tarnvik::fixture;
namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

namespace {

// Everything below `root`, sorted, links not followed: "path/" for a folder,
// "path=bytes" for a file, "path -> target" for a link.
Lines listing(const fs::path& root) {
    Lines lines;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        const std::string path = entry.path().lexically_relative(root).generic_string();
        if (entry.is_symlink())
            lines.push_back(path + " -> " + fs::read_symlink(entry.path()).string());
        else if (entry.is_directory())
            lines.push_back(path + "/");
        else
            lines.push_back(path + "=" + readFile(entry.path()));
    }
    std::sort(lines.begin(), lines.end());
    return lines;
}

const char* because(NotWrittenBecause reason) {
    switch (reason) {
    case NotWrittenBecause::FolderFailed:
        return "folder failed";
    case NotWrittenBecause::CreateFailed:
        return "create failed";
    case NotWrittenBecause::Exists:
        return "exists";
    case NotWrittenBecause::ReadFailed:
        return "read failed";
    case NotWrittenBecause::WriteFailed:
        return "write failed";
    }
    return "?";
}

// Answers as told and writes down what it was told, one line each.
class Recorder : public ExtractionObserver {
public:
    std::vector<ExistingFileAnswer> answers; // one per question, the last one repeated
    std::function<void(std::uint64_t filesDone)> afterFile;
    std::uint64_t cancelAfter = UINT64_MAX; // files done
    Lines events;
    std::uint64_t filesNotWritten = 0;

    ExistingFileAnswer fileExists(const ExtractionEvent& event) override {
        events.push_back("exists " + std::string(event.outputPath));
        const ExistingFileAnswer answer = answers.at(std::min(asked_++, answers.size() - 1));
        return answer;
    }
    void renamed(const ExtractionEvent& event) override {
        events.push_back("renamed " + std::string(event.outputPath));
    }
    void notWritten(const ExtractionEvent& event, const EntryFailure& failure) override {
        events.push_back("not written " + std::string(event.outputPath) + ": " +
                         because(failure.because) +
                         (failure.reason ? ": " + failure.reason.message() : ""));
        filesNotWritten +=
            failure.because == NotWrittenBecause::FolderFailed ? failure.filesBelow : 1;
    }
    bool progress(std::uint64_t filesDone, std::uint64_t) override {
        if (afterFile)
            afterFile(filesDone);
        return filesDone < cancelAfter;
    }

private:
    std::size_t asked_ = 0;
};

class Extracting {
public:
    explicit Extracting(const std::vector<StoredFile>& files) {
        writeFile(dir / "BUNDLE.000", bundleWithFiles(files));
        archive.LoadBundle(dir / "BUNDLE.000");
        plan = planExtraction(archive.tree(), {});
    }
    ExtractionSummary run(Recorder& recorder) const {
        return extract(archive, plan, dir / "DIR", recorder);
    }

    TempDir dir;
    Archive archive;
    ExtractionPlan plan;
};

class OwnFileInTheWay : public testing::TestWithParam<ExistingFileAnswer> {};

// On a case-insensitive file system "B" finds the file written as "b". A hard
// link does the same on any file system: once "a" is written, "b" is made a
// second name of it. The entry "b" must then neither replace "a" (whatever
// the answer to replacing would be) nor be skipped as if "b" had been there
// before, but get a name of its own.
TEST_P(OwnFileInTheWay, GetsTheNextNameAndIsReported) {
    const Extracting extracting({{"\\a", "A"}, {"\\b", "B"}, {"\\c", "C"}});
    Recorder recorder;
    recorder.answers = {GetParam()};
    recorder.afterFile = [&](std::uint64_t filesDone) {
        if (filesDone == 1)
            fs::create_hard_link(extracting.dir / "DIR/a", extracting.dir / "DIR/b");
    };

    const ExtractionSummary summary = extracting.run(recorder);

    EXPECT_EQ(recorder.events, Lines{"renamed b~2"});
    EXPECT_EQ(listing(extracting.dir / "DIR"), (Lines{"a=A", "b=A", "b~2=B", "c=C"}));
    EXPECT_EQ(summary.written, 3u);
    EXPECT_EQ(summary.renamed, 1u);
}

INSTANTIATE_TEST_SUITE_P(Answers, OwnFileInTheWay,
                         testing::Values(ExistingFileAnswer::Skip, ExistingFileAnswer::ReplaceAll));

TEST(ExistingFiles, AreReplacedSkippedOrEndTheExtractionAsAnswered) {
    const Extracting extracting({{"\\a", "A"}, {"\\b", "B"}, {"\\c", "C"}, {"\\d", "D"}});
    fs::create_directory(extracting.dir / "DIR");
    for (const char* name : {"a", "b", "c"})
        writeFile(extracting.dir / "DIR" / name, "old");
    Recorder recorder;
    recorder.answers = {ExistingFileAnswer::Replace, ExistingFileAnswer::Skip,
                        ExistingFileAnswer::Cancel};

    const ExtractionSummary summary = extracting.run(recorder);

    EXPECT_EQ(recorder.events,
              (Lines{"exists a", "exists b", "not written b: exists", "exists c"}));
    EXPECT_EQ(listing(extracting.dir / "DIR"), (Lines{"a=A", "b=old", "c=old"}));
    EXPECT_TRUE(summary.cancelled);
    EXPECT_EQ(summary.written, 1u);
    EXPECT_EQ(summary.notWritten, 1u);
}

// One answer for every file in the way, however many: those from the
// filler's second thread included, where the folder holds new files too.
// Nothing the filler made ahead of a skipped file is left behind.
class AnswerForAll : public testing::TestWithParam<ExistingFileAnswer> {};

TEST_P(AnswerForAll, IsAskedOnce) {
    std::vector<StoredFile> files;
    Lines before;
    Lines after{"d/"};
    Lines events;
    for (int i = 0; i < 200; ++i) {
        const std::string name = "f" + std::to_string(1000 + i);
        files.push_back({"\\d\\" + name, name});
        const bool inTheWay = i >= 100 && i % 3 == 0;
        if (inTheWay)
            before.push_back(name);
        const bool old = inTheWay && GetParam() == ExistingFileAnswer::SkipAll;
        after.push_back("d/" + name + "=" + (old ? "old" : name));
        if (old)
            events.push_back("not written d/" + name + ": exists");
    }
    events.insert(events.begin(), "exists d/" + before.front());
    const Extracting extracting(files);
    fs::create_directories(extracting.dir / "DIR/d");
    for (const std::string& name : before)
        writeFile(extracting.dir / "DIR/d" / name, "old");
    Recorder recorder;
    recorder.answers = {GetParam(), ExistingFileAnswer::Cancel};

    const ExtractionSummary summary = extracting.run(recorder);

    EXPECT_EQ(recorder.events, events);
    EXPECT_EQ(listing(extracting.dir / "DIR"), after);
    EXPECT_EQ(summary.written + summary.notWritten, 200u);
    EXPECT_FALSE(summary.cancelled);
}

INSTANTIATE_TEST_SUITE_P(Answers, AnswerForAll,
                         testing::Values(ExistingFileAnswer::SkipAll,
                                         ExistingFileAnswer::ReplaceAll));

// A file is reported renamed only once it is written under that name: the
// second "same" runs past the end of the archive and is only not written.
TEST(Renamed, IsToldOnlyOfFilesWritten) {
    std::string image = bundleWithFiles({{"\\dup\\same", "A"}, {"\\dup\\same", "BB"}});
    image.pop_back();
    TempDir dir;
    writeFile(dir / "BUNDLE.000", image);
    Archive archive;
    archive.LoadBundle(dir / "BUNDLE.000");
    Recorder recorder;

    const ExtractionSummary summary =
        extract(archive, planExtraction(archive.tree(), {}), dir / "DIR", recorder);

    EXPECT_EQ(recorder.events, Lines{"not written dup/same~2: read failed"});
    EXPECT_EQ(listing(dir / "DIR"), (Lines{"dup/", "dup/same=A"}));
    EXPECT_EQ(summary.renamed, 0u);
}

// Replacing is renaming a new file over the name: over a device or a pipe
// that would take the device away from everyone else, whatever the answer.
TEST(ExistingFiles, ADevicePipeOrSocketIsNeverReplaced) {
#ifdef _WIN32
    GTEST_SKIP() << "needs a named pipe in the file system, made with mkfifo";
#else
    const Extracting extracting({{"\\a", "A"}, {"\\b", "B"}});
    fs::create_directory(extracting.dir / "DIR");
    ASSERT_EQ(::mkfifo((extracting.dir / "DIR/a").c_str(), 0666), 0);
    Recorder recorder;
    recorder.answers = {ExistingFileAnswer::ReplaceAll};

    const ExtractionSummary summary = extracting.run(recorder);

    EXPECT_EQ(recorder.events, Lines{"not written a: create failed: Not a regular file"});
    EXPECT_TRUE(fs::is_fifo(extracting.dir / "DIR/a"));
    EXPECT_EQ(readFile(extracting.dir / "DIR/b"), "B");
    EXPECT_EQ(summary.notWritten, 1u);
#endif
}

// Another program holds the file in the way open. Windows refuses to replace
// a file opened without leave to delete it (as the C library opens files):
// the entry is reported and the file kept whole. Elsewhere the rename
// replaces it and the program keeps reading the old file.
TEST(ExistingFiles, OneHeldOpenByAnotherProgram) {
    const Extracting extracting(std::vector<StoredFile>{{"\\a", "A"}});
    fs::create_directory(extracting.dir / "DIR");
    writeFile(extracting.dir / "DIR/a", "old");
    std::ifstream held(extracting.dir / "DIR/a");
    Recorder recorder;
    recorder.answers = {ExistingFileAnswer::Replace};

    const ExtractionSummary summary = extracting.run(recorder);

#ifdef _WIN32
    EXPECT_EQ(recorder.events,
              (Lines{"exists a", "not written a: create failed: Permission denied"}));
    EXPECT_EQ(listing(extracting.dir / "DIR"), Lines{"a=old"});
    EXPECT_EQ(summary.notWritten, 1u);
#else
    EXPECT_EQ(recorder.events, Lines{"exists a"});
    EXPECT_EQ(listing(extracting.dir / "DIR"), Lines{"a=A"});
    EXPECT_EQ(summary.written, 1u);
#endif
}

TEST(OutputFolder, IsNotMadeForAnEmptyPlan) {
    const Extracting extracting(std::vector<StoredFile>{{"\\a", "A"}});
    Recorder recorder;

    const ExtractionSummary summary =
        extract(extracting.archive, {}, extracting.dir / "DIR", recorder);

    EXPECT_FALSE(fs::exists(extracting.dir / "DIR"));
    EXPECT_EQ(summary.written + summary.notWritten, 0u);
}

class ManyFiles : public testing::TestWithParam<std::uint64_t> {};

// Where files are many they are filled ahead on a second thread; what the
// observer hears, and in what order, stays as with one: progress file by
// file, each failure once and in its place. After a cancel nothing more is
// written, and nothing filled ahead is left behind.
TEST_P(ManyFiles, AreReportedInOrderAndACancelLeavesNothingBehind) {
    constexpr std::uint16_t Files = 300;
    const std::uint64_t cancelAfter = GetParam();
    std::vector<DataRecord> records{{"d", 0, 0, (Files + 1) * DataRecordSize}};
    std::string payload;
    Lines events;
    Lines written;
    for (std::uint16_t i = 1; i <= Files; ++i) {
        const std::string name = "f" + std::to_string(i);
        const bool pastTheEnd = i % 37 == 5;
        if (i <= cancelAfter && pastTheEnd)
            events.push_back("not written d/" + name + ": read failed");
        if (i <= cancelAfter && !pastTheEnd)
            written.push_back("d/" + name + "=" + name);
        if (pastTheEnd) {
            records.push_back({name, 0xFFFFFF00u, 16});
        } else {
            records.push_back({name, static_cast<std::uint32_t>(8 + payload.size()),
                               static_cast<std::uint32_t>(name.size())});
            payload += name;
        }
    }
    TempDir dir;
    writeFile(dir / "MANY.DAT", dataImage(records, {}, payload));
    Archive archive;
    archive.LoadDataFile(dir / "MANY.DAT");
    Recorder recorder;
    recorder.cancelAfter = cancelAfter;
    std::uint64_t lastDone = 0;
    recorder.afterFile = [&](std::uint64_t filesDone) { EXPECT_EQ(filesDone, ++lastDone); };

    const ExtractionSummary summary =
        extract(archive, planExtraction(archive.tree(), {}), dir / "DIR", recorder);

    EXPECT_EQ(recorder.events, events);
    std::sort(written.begin(), written.end());
    written.insert(written.begin(), "d/");
    EXPECT_EQ(listing(dir / "DIR"), written);
    EXPECT_EQ(summary.written + summary.notWritten, std::min<std::uint64_t>(Files, cancelAfter));
    EXPECT_EQ(summary.cancelled, cancelAfter < Files);
}

INSTANTIATE_TEST_SUITE_P(Runs, ManyFiles, testing::Values(UINT64_MAX, 1, 150), [](const auto& row) {
    return row.param == UINT64_MAX ? std::string("Whole")
                                   : "CancelledAfter" + std::to_string(row.param);
});

// Each file holds its own path.
std::vector<StoredFile> manyFiles(int folders, int filesEach) {
    std::vector<StoredFile> files;
    for (int f = 0; f < folders; ++f)
        for (int i = 0; i < filesEach; ++i)
            files.push_back({"\\d" + std::to_string(f) + "\\f" + std::to_string(i),
                             "d" + std::to_string(f) + "/f" + std::to_string(i)});
    return files;
}

// Keeps swapping, until told to stop, the folders below DIR for links to a
// folder outside, partial files for links to a file outside, and planting
// links to that file where files are still to come.
class Attacker {
public:
    Attacker(const fs::path& output, const fs::path& outside, int folders, int filesEach)
        : output_(output), outside_(outside), folders_(folders), filesEach_(filesEach),
          thread_([this] { run(); }) {}
    ~Attacker() { stop(); }

    void stop() {
        stop_ = true;
        if (thread_.joinable())
            thread_.join();
    }
    std::uint64_t swaps() const { return swaps_; }

private:
    void run() {
        std::minstd_rand random(12345);
        while (!stop_) {
            const fs::path folder = output_ / ("d" + std::to_string(random() % folders_));
            const fs::path aside = folder.string() + ".aside";
            std::error_code ignored;
            fs::rename(folder, aside, ignored);
            fs::create_directory_symlink(outside_, folder, ignored);
            ++swaps_;
            std::this_thread::yield();
            if (fs::is_symlink(folder, ignored))
                fs::remove(folder, ignored);
            fs::rename(aside, folder, ignored);
            swapPartialFiles(folder);
            fs::create_symlink(outside_ / "target",
                               folder / ("f" + std::to_string(random() % filesEach_)), ignored);
        }
    }

    void swapPartialFiles(const fs::path& folder) {
        std::error_code ignored;
        for (fs::directory_iterator it(folder, ignored), end; it != end; it.increment(ignored)) {
            if (!it->path().filename().string().starts_with(".tarnvik-partial-"))
                continue;
            const fs::path link = folder / "swap-link";
            fs::create_symlink(outside_ / "target", link, ignored);
            fs::rename(link, it->path(), ignored);
            ++swaps_;
        }
    }

    fs::path output_;
    fs::path outside_;
    int folders_;
    int filesEach_;
    std::atomic<bool> stop_{false};
    std::atomic<std::uint64_t> swaps_{0};
    std::thread thread_;
};

// A folder stays the one made however it is moved or swapped for a link
// meanwhile: it was opened once, and files are made through that. A partial
// file swapped for a link is replaced, not written through.
TEST(ExtractionRace, LinksSwappedInNeverLeadOutsideAndEveryEntryIsAccountedFor) {
    constexpr int Folders = 40;
    constexpr int FilesEach = 75;
    const std::vector<StoredFile> files = manyFiles(Folders, FilesEach);
    const Extracting extracting(files);
    const fs::path outside = extracting.dir / "outside";
    fs::create_directories(outside);
    writeFile(outside / "target", "keep");
    fs::create_directory(extracting.dir / "DIR");
    std::uint64_t swaps = 0;

    for (const ExistingFileAnswer answer :
         {ExistingFileAnswer::Skip, ExistingFileAnswer::ReplaceAll}) {
        Recorder recorder;
        recorder.answers = {answer};
        Attacker attacker(extracting.dir / "DIR", outside, Folders, FilesEach);
        const ExtractionSummary summary = extracting.run(recorder);
        attacker.stop();
        swaps += attacker.swaps();

        EXPECT_EQ(summary.written + summary.notWritten, extracting.plan.files);
        EXPECT_EQ(recorder.filesNotWritten, summary.notWritten);
    }

    EXPECT_EQ(listing(outside), Lines{"target=keep"});
    EXPECT_EQ(
        std::distance(fs::directory_iterator(extracting.dir.path()), fs::directory_iterator()), 3);
    // Below DIR are entries, each in its folder (or in that folder where the
    // attacker moved it aside), and the links the attacker left.
    for (std::string line : listing(extracting.dir / "DIR")) {
        const auto equals = line.find('=');
        if (equals == std::string::npos)
            continue;
        if (const auto aside = line.find(".aside/"); aside < equals)
            line.erase(aside, 6);
        EXPECT_EQ(line.substr(0, line.find('=')), line.substr(line.find('=') + 1));
    }
    RecordProperty("swaps", std::to_string(swaps));
    std::cout << "[ swaps    ] " << swaps << " over two runs of " << extracting.plan.files
              << " entries\n";
}

#ifndef _WIN32
// Folders 100 deep, each file after the folder beside it: the extraction
// writes the deepest file first and then comes back up level by level, to
// folders it let go long before.
constexpr std::uint32_t ChainDepth = 100;
constexpr std::uint32_t MeddledLevel = 20;

// What another program does to the folder 20 levels down, before the
// extraction or once the deepest file is written.
struct Meddling {
    std::string title;
    bool before;
    std::function<void(const fs::path& folder, const fs::path& aside, const fs::path& outside)>
        meddle;
    // Why the files from that folder down that are not yet written are not;
    // empty where all are written in place.
    std::string reason;
};

void PrintTo(const Meddling& row, std::ostream* out) {
    *out << row.title;
}

// The levels whose file is in place in a chain listing.
std::vector<std::uint32_t> levelsWritten(const Lines& listing) {
    std::vector<std::uint32_t> levels;
    for (const std::string& line : listing)
        if (line.find(" f=level ") != std::string::npos)
            levels.push_back(static_cast<std::uint32_t>(std::stoul(line)));
    return levels;
}

class MeddledFolder : public testing::TestWithParam<Meddling> {};

// A folder let go is opened again only through real folders below the output
// folder and only while it is the folder made: never through a link planted
// in its place or on the way to it, never into another folder put there. What
// was already open goes on being written, wherever it was moved.
TEST_P(MeddledFolder, IsOpenedAgainOnlyWhileItIsTheFolderMade) {
    const Meddling& row = GetParam();
    TempDir dir;
    writeFile(dir / "DEEP.DAT", dataFileChain(ChainDepth, "d", ChainDepth));
    Archive archive;
    archive.LoadDataFile(dir / "DEEP.DAT");
    fs::path folder = dir / "DIR";
    for (std::uint32_t level = 1; level <= MeddledLevel; ++level)
        folder /= "d";
    const fs::path aside = dir / "aside";
    const fs::path outside = dir / "outside";
    fs::create_directories(outside);
    writeFile(outside / "target", "keep");
    const auto meddle = [&] { row.meddle(folder, aside, outside); };
    if (row.before) {
        fs::create_directories(folder.parent_path());
        meddle();
    }
    Recorder recorder;
    recorder.afterFile = [&](std::uint64_t filesDone) {
        if (!row.before && filesDone == 1)
            meddle();
    };

    const ExtractionSummary summary =
        extract(archive, planExtraction(archive.tree(), {}), dir / "DIR", recorder);

    EXPECT_EQ(listing(outside), Lines{"target=keep"});
    const std::vector<std::uint32_t> inPlace = levelsWritten(chainListing(dir / "DIR", "d"));
    std::uint64_t movedAlong = 0;
    if (fs::is_directory(aside))
        movedAlong = levelsWritten(chainListing(aside, "d")).size();
    EXPECT_EQ(summary.written, inPlace.size() + movedAlong);
    EXPECT_EQ(summary.written + recorder.filesNotWritten, ChainDepth + 1);
    if (row.reason.empty()) {
        EXPECT_EQ(recorder.events, Lines{});
        EXPECT_EQ(inPlace.size(), ChainDepth + 1);
        return;
    }
    std::vector<std::uint32_t> above(MeddledLevel);
    std::iota(above.begin(), above.end(), 0);
    EXPECT_EQ(inPlace, above);
    ASSERT_FALSE(recorder.events.empty());
    for (const std::string& event : recorder.events)
        EXPECT_TRUE(event.ends_with(row.reason)) << event;
}

INSTANTIATE_TEST_SUITE_P(
    Rows, MeddledFolder,
    testing::Values(Meddling{"MovedAsideAndBack", false,
                             [](const fs::path& folder, const fs::path& aside, const fs::path&) {
                                 fs::rename(folder, aside);
                                 fs::rename(aside, folder);
                             },
                             ""},
                    Meddling{
                        "ALinkInItsPlace", false,
                        [](const fs::path& folder, const fs::path& aside, const fs::path& outside) {
                            fs::rename(folder, aside);
                            fs::create_directory_symlink(outside, folder);
                        },
                        "create failed: File exists"},
                    Meddling{"AnotherFolderInItsPlace", false,
                             [](const fs::path& folder, const fs::path& aside, const fs::path&) {
                                 fs::rename(folder, aside);
                                 fs::path again = folder;
                                 for (std::uint32_t level = MeddledLevel; level < ChainDepth;
                                      ++level)
                                     again /= "d";
                                 fs::create_directories(again);
                             },
                             "create failed: Its folder was moved or replaced meanwhile"},
                    Meddling{"ALinkThereBefore", true,
                             [](const fs::path& folder, const fs::path&, const fs::path& outside) {
                                 fs::create_directory_symlink(outside, folder);
                             },
                             "folder failed: File exists"}),
    [](const auto& row) { return row.param.title; });
#endif

} // namespace
