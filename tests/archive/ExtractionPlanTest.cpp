/*
 * Checks which steps a plan holds, in which order and under which output names, without extracting
 * anything. LoadedBundle turns a list of paths into a loaded archive, and describe turns a plan
 * into lines that can be compared whole. Nodes are found by their position among their siblings,
 * which follows the order of the paths, so reordering a path list changes what the tests pick. The
 * tests cover whole, selected, picked, subtree and side-by-side plans.
 */
#include "archive/ExtractionPlan.h"

#include "archive/Archive.h"
#include "fixture/ArchiveImages.h"
#include "fixture/TempDir.h"

#include <gtest/gtest.h>

using namespace tarnvik;
using namespace tarnvik::fixture;
using Lines = std::vector<std::string>;

namespace {

// One line per step, indented two spaces a level: the output name, "/" for a
// folder, and "*" when the name differs from the archive's.
Lines describe(const EntryTree& tree, const ExtractionPlan& plan) {
    Lines lines;
    // Depth counts from 1, so a top-level step gets no indent and one at depth 3 gets four spaces.
    // A depth of 0 must not occur.
    for (const ExtractionStep& step : plan.steps)
        lines.push_back(std::string(2 * (step.depth - 1), ' ') + step.outputName +
                        (tree.kind(step.node) == ekFolder ? "/" : "") + (step.renamed ? " *" : ""));
    return lines;
}

class LoadedBundle {
public:
    // Every record is given the same 1 after its path, so a plan's byte total equals its number of
    // files.
    explicit LoadedBundle(const std::vector<std::string>& paths) {
        std::vector<BundleRecord> records;
        for (const std::string& path : paths)
            records.push_back({path, 1, 0});
        writeFile(dir / "BUNDLE.000", bundleImage(records));
        archive.LoadBundle(dir / "BUNDLE.000");
    }

    TempDir dir;
    Archive archive;
};

TEST(ExtractionPlan, GivesEveryHostileNameASafeNameOfItsOwn) {
    // The last name holds a NUL, so its length of 6 is given: a plain literal would end at the NUL
    // and lose the x.
    const LoadedBundle bundle({"\\..\\..\\evil", "\\a\\..\\b", "\\/etc/passwd", "\\\\x", "\\a\\",
                               "\\dup", "\\dup", "\\same", "\\same\\inner", "\\.\\dot",
                               std::string("\\nul\0x", 6)});
    const EntryTree& tree = bundle.archive.tree();

    const ExtractionPlan plan = planExtraction(tree, {});

    // An empty name becomes %EMPTY, as a folder or as a file, and of two siblings with one name
    // the later gets ~2, even where one is a file and the other a folder. The folder "a" appears
    // once, though two paths apart from each other lead into it.
    EXPECT_EQ(describe(tree, plan),
              (Lines{"%2E%2E/ *", "  %2E%2E/ *", "    evil", "a/", "  %2E%2E/ *", "    b",
                     "  %EMPTY *", "%2Fetc%2Fpasswd *", "%EMPTY/ *", "  x", "dup", "dup~2 *",
                     "same", "same~2/ *", "  inner", "%2E/ *", "  dot", "nul%00x *"}));
    // Folders are not counted: 7 of the 18 steps are folders.
    EXPECT_EQ(plan.files, 11u);
    EXPECT_EQ(plan.bytes, 11u);
}

struct Selection {
    std::string title;
    // An empty list takes everything, but an empty path inside the list names nothing and comes
    // back among the unmatched.
    std::vector<EntryPath> paths;
    Lines steps;
    std::vector<EntryPath> unmatched;
};

// GoogleTest finds this by its name and prints the title when a row fails, instead of the raw
// bytes of the struct.
void PrintTo(const Selection& row, std::ostream* out) {
    *out << row.title;
}

// Each path taking every node it names.
std::vector<PathChoice> everyNode(const std::vector<EntryPath>& paths) {
    std::vector<PathChoice> choices;
    for (const EntryPath& path : paths)
        choices.push_back({path});
    return choices;
}

class PathSelection : public testing::TestWithParam<Selection> {};

TEST_P(PathSelection, TakesTheNamedEntriesTheirContentsAndTheFoldersOnTheWay) {
    // The bundle holds two traps: "levels" is both a folder and a file in "data", and "x/y" is one
    // file name beside the folder "x" with its file "y".
    const LoadedBundle bundle({"\\data\\levels\\l01.dat", "\\data\\levels\\l02.dat",
                               "\\data\\readme.txt", "\\data\\levels", "\\title.bin", "\\x/y",
                               "\\x\\y"});
    const EntryTree& tree = bundle.archive.tree();

    const ExtractionPlan plan = planExtraction(tree, everyNode(GetParam().paths));

    EXPECT_EQ(describe(tree, plan), GetParam().steps);
    // Unmatched paths are compared in the order they were asked for.
    EXPECT_EQ(plan.unmatchedPaths, everyNode(GetParam().unmatched));
}

INSTANTIATE_TEST_SUITE_P(
    Rows, PathSelection,
    testing::Values(Selection{"NoPathTakesEverything",
                              {},
                              {"data/", "  levels/", "    l01.dat", "    l02.dat", "  readme.txt",
                               "  levels~2 *", "title.bin", "x%2Fy *", "x/", "  y"},
                              {}},
                    // The file named like the folder is named too, and keeps the name
                    // it gets when everything is extracted.
                    Selection{"FolderAndFileOfOneName",
                              {{"data", "levels"}},
                              {"data/", "  levels/", "    l01.dat", "    l02.dat", "  levels~2 *"},
                              {}},
                    Selection{"OneFile",
                              {{"data", "levels", "l02.dat"}},
                              {"data/", "  levels/", "    l02.dat"},
                              {}},
                    Selection{"OverlappingPathsTakeEachEntryOnce",
                              {{"data", "levels", "l01.dat"}, {"data"}, {"data", "readme.txt"}},
                              {"data/", "  levels/", "    l01.dat", "    l02.dat", "  readme.txt",
                               "  levels~2 *"},
                              {}},
                    // A "/" inside a name is no separator: each path names one entry.
                    Selection{"SlashInsideAName", {{"x/y"}}, {"x%2Fy *"}, {}},
                    Selection{"SlashBetweenNames", {{"x", "y"}}, {"x/", "  y"}, {}},
                    Selection{"UnmatchedPathsAreListed",
                              {{"title.bin"}, {"Data"}, {"data", ""}, {"nothing", "here"}, {}},
                              {"title.bin"},
                              {{"Data"}, {"data", ""}, {"nothing", "here"}, {}}}),
    [](const auto& row) { return row.param.title; });

// Entries picked from anywhere, as a find lists them: each under its path,
// with the name it gets when everything is extracted, the folders on the way
// made and nothing else.
TEST(ExtractionPlan, PickedEntriesGoUnderTheirPathsWithTheNamesOfAWholeExtraction) {
    const LoadedBundle bundle({"\\..\\..\\evil", "\\..\\x", "\\dup", "\\dup", "\\a\\dup"});
    const EntryTree& tree = bundle.archive.tree();
    // The children of the root are "..", "dup", "dup" and "a", in this order, so index 2 is the
    // second "dup" and index 3 the folder "a".
    const NodeId parent = tree.child(tree.root(), 0);
    const NodeId evil = tree.child(tree.child(parent, 0), 0);
    const NodeId secondDup = tree.child(tree.root(), 2);
    const NodeId deepDup = tree.child(tree.child(tree.root(), 3), 0);

    // The nodes are handed over in reverse, and the steps still come in the tree's order. The
    // second "dup" stays "dup~2" although the first is not picked, and "x", beside a folder on the
    // way, is left out.
    EXPECT_EQ(describe(tree, planEntries(tree, {deepDup, secondDup, evil})),
              (Lines{"%2E%2E/ *", "  %2E%2E/ *", "    evil", "dup~2 *", "a/", "  dup"}));
    EXPECT_EQ(describe(tree, planEntries(tree, {tree.root()})),
              describe(tree, planExtraction(tree, {})));
    // Picking nothing plans nothing, unlike an empty path list given to planExtraction, which
    // takes everything.
    EXPECT_TRUE(planEntries(tree, {}).steps.empty());
}

} // namespace

namespace {

// A folder and a file of one name, the file second.
class FolderAndFile : public testing::Test {
protected:
    FolderAndFile()
        : bundle({"\\data\\levels\\l01.dat", "\\data\\levels\\l02.dat", "\\data\\levels",
                  "\\data\\readme.txt"}),
          tree(bundle.archive.tree()), data(tree.child(tree.root(), 0)),
          levels(tree.child(data, 0)), levelsFile(tree.child(data, 1)), readme(tree.child(data, 2)),
          l01(tree.child(levels, 0)) {}

    // The declaration order matters: members are initialised in it, and each node is looked up
    // through the ones before it. The tree is a reference into the bundle, which must come first.
    LoadedBundle bundle;
    const EntryTree& tree;
    NodeId data, levels, levelsFile, readme, l01;
};

TEST_F(FolderAndFile, ASubtreeStartsAtItsNodeUnderTheNameItHasAmongItsSiblings) {
    // Depth is counted from the chosen node, so "levels" stands unindented here, though it lies
    // one level down in the archive.
    EXPECT_EQ(describe(tree, planSubtree(tree, levels)),
              (Lines{"levels/", "  l01.dat", "  l02.dat"}));
    // The name is still settled among all siblings: the file keeps its ~2 even when it is
    // extracted without the folder.
    EXPECT_EQ(describe(tree, planSubtree(tree, levelsFile)), Lines{"levels~2 *"});
    EXPECT_EQ(describe(tree, planSubtree(tree, tree.root())),
              describe(tree, planExtraction(tree, {})));
    EXPECT_EQ(planSubtree(tree, data).files, 4u);
}

// Save As of list rows: the first file as the user named it, the others
// beside it under their own names, none twice.
TEST_F(FolderAndFile, FilesSideBySideTheFirstUnderTheGivenName) {
    // Here names are settled only among the files listed, in the list's order: "levels" needs no
    // ~2, as the folder of that name is not written. The name given by the user does not count as
    // a renaming.
    EXPECT_EQ(describe(tree, planFiles(tree, {readme, levelsFile, l01}, "chosen.txt")),
              (Lines{"chosen.txt", "levels", "l01.dat"}));
    // A node listed twice is written twice. The first takes the given name, so the second has to
    // give way, with the number put before the extension.
    EXPECT_EQ(describe(tree, planFiles(tree, {l01, readme, l01}, "l01.dat")),
              (Lines{"l01.dat", "readme.txt", "l01~2.dat *"}));
}

} // namespace
