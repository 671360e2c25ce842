/*
 * Writes small Data files, loads them and checks what comparing two of them reports. Loaded turns
 * a list of files into an open archive, ComparedArchive hashes its entries, compareArchives pairs
 * two of those, and describe makes each change a line of text. A ComparedArchive is built from the
 * file and tree of a Loaded, so the Loaded stays in scope while the comparison is used.
 */
#include "archive/ArchiveComparison.h"

#include "archive/Archive.h"
#include "archive/EntryHash.h"
#include "fixture/ArchiveImages.h"
#include "fixture/TempDir.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace tarnvik;
using namespace tarnvik::fixture;

namespace {

// A change as "kind old-path -> new-path", paths with their #N past the first.
std::string describe(const ComparedArchive& old, const ComparedArchive& now,
                     const ArchiveChange& change) {
    const auto path = [](const ComparedArchive& side, NodeId id) {
        if (id == NoNode)
            return std::string("-");
        // Each parent goes in front until the root is reached, so the archive's own name is left
        // out: f in folder d gives d/f.
        std::string text(side.tree().text(id));
        for (NodeId up = side.tree().parent(id); up != side.tree().root();
             up = side.tree().parent(up))
            text = std::string(side.tree().text(up)) + "/" + text;
        return side.occurrence(id) > 1 ? text + "#" + std::to_string(side.occurrence(id)) : text;
    };
    // Indexed by the numeric value of the change's kind, so these words must keep the order of the
    // enum.
    static const char* const Kinds[] = {"changed", "only-old", "only-new", "moved"};
    return std::string(Kinds[static_cast<int>(change.kind)]) + " " + path(old, change.old) +
           " -> " + path(now, change.now);
}

struct Loaded {
    explicit Loaded(const std::vector<StoredFile>& files) {
        writeFile(dir / "X.DAT", dataFileWithFiles(files));
        archive.LoadDataFile(dir / "X.DAT");
    }
    // Members are destroyed in reverse order, so the archive lets go of its file before the folder
    // object goes.
    TempDir dir;
    Archive archive;
};

TEST(ArchiveComparison, FindsEachKindInTheOrderDiffPrintsThem) {
    const Loaded old({{"same", "same"},
                      {"gone", "only old"},
                      {"edited", "before"},
                      {"twice", "one"},
                      {"twice", "two"},
                      {"here", "moving bytes"}});
    const Loaded now({{"same", "same"},
                      {"edited", "after!"},
                      {"twice", "one"},
                      {"twice", "2"},
                      {"there", "moving bytes"},
                      {"fresh", "only new"}});
    const ComparedArchive before(*old.archive.file(), old.archive.tree());
    const ComparedArchive after(*now.archive.file(), now.archive.tree());

    std::vector<std::string> changes;
    for (const ArchiveChange& change : compareArchives(before, after))
        changes.push_back(describe(before, after, change));

    // gone is stored ahead of edited, yet both changed entries come first. The second twice is
    // paired with the second, not the first. here and there hold equal bytes under different
    // paths, so they make one move instead of an only-old and an only-new.
    EXPECT_EQ(changes, (std::vector<std::string>{"changed edited -> edited",
                                                 "changed twice#2 -> twice#2", "only-old gone -> -",
                                                 "moved here -> there", "only-new - -> fresh"}));
}

TEST(ArchiveComparison, AnArchiveIsTheSameAsItself) {
    const Loaded side({{"a", "1"}, {"b", "2"}, {"b", "2"}});
    const ComparedArchive once(*side.archive.file(), side.archive.tree());
    const ComparedArchive again(*side.archive.file(), side.archive.tree());
    EXPECT_TRUE(compareArchives(once, again).empty());
}

// The hashing tells its progress in bytes, each range once, and stops when
// told to.
TEST(ArchiveComparison, HashingReportsProgressAndStops) {
    const Loaded side({{"a", "12345"}, {"b", "678"}});
    std::uint64_t lastDone = 0;
    std::uint64_t lastTotal = 0;
    const ComparedArchive whole(*side.archive.file(), side.archive.tree(),
                                [&](std::uint64_t done, std::uint64_t total) {
                                    lastDone = done;
                                    lastTotal = total;
                                    return true;
                                });
    EXPECT_EQ(lastTotal, 8u);
    // The last call comes before the 3 bytes of b are counted, so it tells 5 of 8.
    EXPECT_EQ(lastDone, 5u);
    // A callback that returns false ends the constructor with an exception, so no half-hashed
    // object comes to exist.
    EXPECT_THROW(ComparedArchive(*side.archive.file(), side.archive.tree(),
                                 [](std::uint64_t, std::uint64_t) { return false; }),
                 HashCancelled);
}

} // namespace
