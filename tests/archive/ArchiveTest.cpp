/*
 * Exercises opening, reloading and watching an archive. Most tests write an image into a temporary
 * folder, load it, and compare the tree's text listing or the answers of its nodes with what the
 * image holds. In a listing, 1@24 means a size of 1 at position 24 of the file. The failure tests
 * go through openError, which turns the thrown error into text, so a load that wrongly succeeds
 * shows up as a mismatch.
 */
#include "archive/Archive.h"

#include "archive/ArchiveError.h"
#include "archive/ArchiveFile.h"
#include "fixture/ArchiveImages.h"
#include "fixture/TempDir.h"
#include "fixture/TreeListing.h"

#include <functional>
#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

using namespace tarnvik;
using namespace tarnvik::fixture;
using Lines = std::vector<std::string>;

namespace {

// A colon ends the folder part too, so D:FILE.DAT gives FILE.DAT, and both slashes count whatever
// platform the test runs on.
TEST(RootText, IsTheFileNameWithoutItsFolder) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"C:\\GAMES\\DATA\\BUNDLE.000", "BUNDLE.000"},
        {"D:FILE.DAT", "FILE.DAT"},
        {"/home/pilot/rogue/BUNDLE.001", "BUNDLE.001"},
        {"mixed/dir\\X.DAT", "X.DAT"},
        {"BUNDLE.000", "BUNDLE.000"},
    };
    for (const auto& [path, text] : cases)
        EXPECT_EQ(fileNameWithoutFolder(path), text) << path;
}

std::string openError(Archive& archive, const std::string& path) {
    try {
        archive.LoadBundle(path);
    } catch (const ArchiveError& error) {
        EXPECT_EQ(error.kind(), ArchiveError::Kind::Open);
        return error.what();
    }
    return "no error";
}

TEST(OpenFailure, ReportsThePathAndKeepsThePreviousArchive) {
    TempDir dir;
    writeFile(dir / "BUNDLE.000", bundleImage({{"\\a", 1, 0}}));
    // A folder exists but holds no archive bytes, so it has to fail with the same message as a
    // missing path.
    std::vector<std::string> paths = {(dir / "missing").string(), dir.path().string()};
#ifndef _WIN32
    // Opening a FIFO for reading normally blocks until a writer comes, so a loader that waited for
    // one would hang here instead of failing.
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
    paths.push_back((dir / "fifo").string());
#endif
    for (const std::string& path : paths) {
        Archive archive;
        archive.LoadBundle(dir / "BUNDLE.000");
        // The address is kept to show that a failed load leaves the same open file in place, not
        // an equal one opened again.
        const ArchiveFile* file = archive.file();

        EXPECT_EQ(openError(archive, path), "Cannot open file " + path);
        EXPECT_EQ(archive.file(), file) << path;
        EXPECT_EQ(treeListing(archive.tree()), (Lines{"BUNDLE.000/", "  a 1@24"})) << path;
    }
}

TEST(OpenFailure, UnreadableFileCannotBeOpened) {
#ifdef _WIN32
    GTEST_SKIP() << "needs POSIX permissions";
#else
    // Root passes permission checks, so mode 0 would not stop the open.
    if (::geteuid() == 0)
        GTEST_SKIP() << "root reads every file";
    TempDir dir;
    writeFile(dir / "BUNDLE.000", bundleImage({}));
    ::chmod((dir / "BUNDLE.000").c_str(), 0);
    Archive archive;

    EXPECT_EQ(openError(archive, dir / "BUNDLE.000"),
              "Cannot open file " + (dir / "BUNDLE.000").string());
#endif
}

// The archive is still the one read only while the file its path names is
// the file opened, as long as it was and not written since.
TEST(UnchangedOnDisk, TellsEachWayTheArchiveChanges) {
#ifdef _WIN32
    GTEST_SKIP() << "Windows keeps others from writing, renaming or removing an open archive";
#endif
    using Path = std::filesystem::path;
    const std::string image = bundleImage({{"\\a", 1, 0}});
    // Flipping the lowest bit of the last byte keeps the length, so the size alone cannot give the
    // change away.
    std::string other = image;
    other.back() = static_cast<char>(other.back() ^ 1);
    const std::vector<std::pair<std::string, std::function<void(const Path&)>>> cases = {
        {"untouched", [](const Path&) {}},
        {"read", [](const Path& path) { readFile(path); }},
        {"rewritten in place at the same size",
         [&](const Path& path) { rewriteInPlace(path, other); }},
        {"replaced by a rename",
         [&](const Path& path) {
             // The new file takes over the path while the archive still holds the old one, so
             // looking at the open file's bytes alone would show no change.
             writeFile(path.string() + ".new", other);
             std::filesystem::rename(path.string() + ".new", path);
         }},
        {"truncated",
         [&](const Path& path) { std::filesystem::resize_file(path, image.size() - 1); }},
        {"grown", [&](const Path& path) { std::filesystem::resize_file(path, image.size() + 1); }},
        {"removed", [](const Path& path) { std::filesystem::remove(path); }},
        {"renamed away",
         [](const Path& path) { std::filesystem::rename(path, path.string() + ".old"); }},
    };
    for (const auto& [name, change] : cases) {
        // Each case gets a fresh folder, since a change may remove or rename the file.
        TempDir dir;
        writeFile(dir / "BUNDLE.000", image);
        Archive archive;
        archive.LoadBundle(dir / "BUNDLE.000");
        change(dir / "BUNDLE.000");
        EXPECT_EQ(archive.unchangedOnDisk(), name == "untouched" || name == "read") << name;
    }
    // An archive that was never loaded has no file to be unchanged.
    EXPECT_FALSE(Archive().unchangedOnDisk());
}

class BusyLog : public BusyNotifier {
public:
    void beginBusy() override { events.push_back("begin"); }
    void endBusy() override { events.push_back("end"); }
    Lines events;
};

TEST(Load, BracketsTheDirectoryReadWithBusyNotifications) {
    TempDir dir;
    writeFile(dir / "BUNDLE.000", bundleImage({{"\\a", 1, 0}}));
    Archive archive;
    BusyLog busy;

    archive.LoadBundle(dir / "BUNDLE.000", &busy);
    EXPECT_EQ(busy.events, (Lines{"begin", "end"}));

    // A failed open adds no events: the list still holds just the pair from the load before.
    EXPECT_THROW(archive.LoadBundle(dir / "missing", &busy), ArchiveError);
    EXPECT_EQ(busy.events, (Lines{"begin", "end"}));
}

TEST(Load, LoadingAgainReplacesTheWholeTree) {
    TempDir dir;
    writeFile(dir / "BUNDLE.000", bundleImage({{"\\d\\a", 1, 0}}));
    // Bundle records give size before offset, but Data records give position before size, so 5, 6
    // is listed as 6@5.
    writeFile(dir / "X.DAT", dataImage({{"x", 5, 6}}));
    Archive archive;

    archive.LoadBundle(dir / "BUNDLE.000");
    // The second load must leave one d and one a, not add to the first tree.
    archive.LoadBundle(dir / "BUNDLE.000");
    EXPECT_EQ(treeListing(archive.tree()), (Lines{"BUNDLE.000/", "  d/", "    a 1@24"}));

    archive.LoadDataFile(dir / "X.DAT");
    EXPECT_EQ(treeListing(archive.tree()), (Lines{"X.DAT/", "  x 6@5"}));
    EXPECT_TRUE(archive.isOpen());
}

TEST(EntryTree, AnswersParentRowAndKindOfEveryNode) {
    TempDir dir;
    writeFile(dir / "BUNDLE.000", bundleImage({{"\\d\\a", 1, 0}, {"\\e", 2, 0}, {"\\d\\b", 3, 0}}));
    Archive archive;
    archive.LoadBundle(dir / "BUNDLE.000");
    const EntryTree& tree = archive.tree();

    const NodeId root = tree.root();
    EXPECT_EQ(tree.kind(root), ekArchive);
    EXPECT_EQ(tree.parent(root), NoNode);
    EXPECT_EQ(tree.location(root), nullptr);
    // Ids run from 0 to size() - 1, so each node is taken as a parent in turn, and child, parent
    // and row must agree both ways.
    for (NodeId id = 0; id < tree.size(); ++id)
        for (std::uint32_t row = 0; row < tree.childCount(id); ++row) {
            const NodeId child = tree.child(id, row);
            EXPECT_EQ(tree.parent(child), id);
            EXPECT_EQ(tree.row(child), row);
            EXPECT_EQ(tree.location(child) != nullptr, tree.kind(child) == ekFile);
        }
    // d is row 0 because its record comes first; b joins it as row 1 although e was read in
    // between.
    const NodeId folder = tree.child(root, 0);
    EXPECT_EQ(tree.kind(folder), ekFolder);
    EXPECT_EQ(tree.childCount(folder), 2u);
    EXPECT_EQ(tree.location(tree.child(folder, 1))->Size, 3u);
}

} // namespace
