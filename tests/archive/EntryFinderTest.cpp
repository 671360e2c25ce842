/*
 * Checks name search over one small tree, ignoring case. A plain pattern matches anywhere in a
 * name, while one with * or ? must fit the whole name. EntryFinder searches the tree and can start
 * from its last result when the pattern grows; NamePattern tests one name at a time, and both are
 * held to the same rows. names turns ids back into text in their order, so the order of the
 * results is checked too.
 */
#include "archive/EntryFinder.h"

#include "archive/PreOrder.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace tarnvik;

namespace {

// readme.txt, DATA/ (Levels/ (L01.BMP, l02.bmp), tone.wav), Ünïcode.TXT,
// added out of walk order so the results' order is the walk's, not the ids'.
EntryTree sampleTree() {
    EntryTreeBuilder builder("BUNDLE.000");
    builder.addChild(builder.root(), "readme.txt", ekFile, {0, 63});
    const NodeId data = builder.addChild(builder.root(), "DATA", ekFolder);
    // The literal is split because c is a hex digit and would otherwise be read as part of the
    // \xEF escape.
    builder.addChild(builder.root(),
                     "\xDCn\xEF"
                     "code.TXT",
                     ekFile, {63, 1});
    const NodeId levels = builder.addChild(data, "Levels", ekFolder);
    builder.addChild(data, "tone.wav", ekFile, {64, 2});
    builder.addChild(levels, "L01.BMP", ekFile, {66, 3});
    builder.addChild(levels, "l02.bmp", ekFile, {69, 4});
    return std::move(builder).build();
}

std::vector<std::string> names(const EntryTree& tree, const std::vector<NodeId>& ids) {
    std::vector<std::string> result;
    for (const NodeId id : ids)
        result.emplace_back(tree.text(id));
    return result;
}

using Names = std::vector<std::string>;

TEST(EntryFinder, MatchesSubstringsAndWildcardsIgnoringCase) {
    // da? finds nothing because DATA has a fourth letter, and *.bm fails on L01.BMP because the
    // text after the last star must end the name. For *e*.t?t the stars have to try several
    // lengths until .t?t lands on .txt. The pattern with a zero byte is built with its length,
    // since a plain literal would stop at a.
    const struct Row {
        const char* name;
        std::string pattern;
        Names expected;
    } rows[] = {
        {"substring anywhere",
         "e",
         {"readme.txt", "Levels", "tone.wav",
          "\xDCn\xEF"
          "code.TXT"}},
        {"case ignored", "BMP", {"L01.BMP", "l02.bmp"}},
        {"folders too", "lev", {"Levels"}},
        {"accented capitals fold",
         "\xFCn\xCF",
         {"\xDCn\xEF"
          "code.TXT"}},
        {"star anchors the whole name",
         "*.txt",
         {"readme.txt", "\xDCn\xEF"
                        "code.TXT"}},
        {"star alone is everything",
         "*",
         {"readme.txt", "DATA", "Levels", "L01.BMP", "l02.bmp", "tone.wav",
          "\xDCn\xEF"
          "code.TXT"}},
        {"question mark in the middle", "l0?.bmp", {"L01.BMP", "l02.bmp"}},
        {"wildcard without star is the whole name", "da?", {}},
        {"question mark stands for one byte only", "dat?", {"DATA"}},
        {"star backtracks",
         "*e*.t?t",
         {"readme.txt", "\xDCn\xEF"
                        "code.TXT"}},
        {"question marks in the end of the name", "?0?.bmp", {"L01.BMP", "l02.bmp"}},
        {"what follows the last star ends the name", "*.bm", {}},
        {"nothing after the last star", "*eve*", {"Levels"}},
        {"question marks alone", "????", {"DATA"}},
        {"no match", "zzz", {}},
        {"empty pattern", "", {}},
        {"the root is never found", "BUNDLE", {}},
        {"a separator byte matches nothing", std::string("a\0b", 3), {}},
    };
    const EntryTree tree = sampleTree();
    for (const Row& row : rows) {
        // A fresh finder for each row, so no result comes from narrowing the one before.
        EntryFinder finder(tree);
        EXPECT_EQ(names(tree, finder.find(row.pattern)), row.expected) << row.name;
        // A search name by name, as the command line makes it, finds the same.
        NamePattern pattern(row.pattern);
        std::vector<NodeId> matched;
        // Walks in the order the finder's results must have; returning true keeps the walk going.
        visitPreOrder(tree, [&](NodeId id, std::uint32_t) {
            if (pattern.matches(tree.text(id)))
                matched.push_back(id);
            return true;
        });
        EXPECT_EQ(names(tree, matched), row.expected) << row.name << ", name by name";
    }
}

// Typing on narrows the last result; typing back, or a pattern that does not
// hold the last one, searches everything again.
TEST(EntryFinder, FollowsTypingEitherWay) {
    const EntryTree tree = sampleTree();
    // One finder serves all the steps, since each narrowed flag depends on the pattern searched
    // just before.
    EntryFinder finder(tree);
    // l0 holds l, so it narrows; going back from l02 to l0 does not. zz finds nothing, and zzz can
    // still start from that empty result. t* holds t as text, but its star changes how the name is
    // matched, so it searches afresh, and so does the step back to t.
    const struct Step {
        std::string pattern;
        Names expected;
        bool narrowed;
    } steps[] = {
        {"l", {"Levels", "L01.BMP", "l02.bmp"}, false},
        {"l0", {"L01.BMP", "l02.bmp"}, true},
        {"l02", {"l02.bmp"}, true},
        {"l0", {"L01.BMP", "l02.bmp"}, false},
        {"zz", {}, false},
        {"zzz", {}, true},
        {"t",
         {"readme.txt", "DATA", "tone.wav",
          "\xDCn\xEF"
          "code.TXT"},
         false},
        {"t*", {"tone.wav"}, false},
        {"t",
         {"readme.txt", "DATA", "tone.wav",
          "\xDCn\xEF"
          "code.TXT"},
         false},
    };
    for (const Step& step : steps) {
        EXPECT_EQ(names(tree, finder.find(step.pattern)), step.expected) << step.pattern;
        EXPECT_EQ(finder.narrowed(), step.narrowed) << step.pattern;
    }
}

TEST(EntryFinder, FindsNothingInAnEmptyTree) {
    // Made without a builder, so it has no entries; even *, which matches any name, must find
    // nothing.
    const EntryTree empty;
    EntryFinder finder(empty);
    EXPECT_TRUE(finder.find("a").empty());
    EXPECT_TRUE(finder.find("*").empty());
}

} // namespace
