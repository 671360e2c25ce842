#include "archive/PathIndex.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace tarnvik;

namespace {

TEST(PathIndex, NumbersEachPathByItsFirstNodeAndFindsOnlyWhatItHolds) {
    EntryTreeBuilder builder("X.DAT");
    const NodeId a = builder.addChild(0, "a", ekFolder);
    builder.addChild(a, "b", ekFile);
    builder.addChild(0, "ab", ekFile);
    const NodeId again = builder.addChild(0, "a", ekFolder);
    builder.addChild(again, "b", ekFile);
    builder.addChild(again, "c", ekFile);
    builder.addChild(0, "", ekFile);
    builder.addChild(0, "a", ekFile);
    const EntryTree tree = std::move(builder).build();

    const PathIndex index(tree);

    // A file and a folder of one path share its number, as a path names both.
    const std::vector<NodeId> expected{0, 1, 2, 3, 1, 2, 6, 7, 1};
    for (NodeId id = 0; id < tree.size(); ++id)
        EXPECT_EQ(index.number(id), expected[id]) << id;
    EXPECT_EQ(index.find(1, "c"), 6u);
    EXPECT_EQ(index.find(0, "ab"), 3u);
    EXPECT_EQ(index.find(0, ""), 7u);
    EXPECT_EQ(index.find(0, "b"), std::nullopt);
    EXPECT_EQ(index.find(3, "b"), std::nullopt);
}

// Full to its limit, so that paths share slots' neighbourhoods and the
// probing wraps around the end; every folder comes twice.
TEST(PathIndex, HoldsAsManyPathsAsItWasMadeFor) {
    EntryTreeBuilder builder("X.DAT");
    std::vector<NodeId> folders;
    for (int i = 0; i < 140; ++i)
        folders.push_back(builder.addChild(0, "folder" + std::to_string(i % 70), ekFolder));
    std::vector<NodeId> files;
    for (int i = 0; i < 5000; ++i)
        files.push_back(builder.addChild(folders[i % 140], "file" + std::to_string(i), ekFile));
    const EntryTree tree = std::move(builder).build();

    const PathIndex index(tree);

    for (int i = 0; i < 140; ++i)
        ASSERT_EQ(index.number(folders[i]), folders[i % 70]);
    for (int i = 0; i < 5000; ++i) {
        ASSERT_EQ(index.number(files[i]), files[i]);
        ASSERT_EQ(index.find(folders[i % 70], "file" + std::to_string(i)), files[i]);
    }
    EXPECT_EQ(index.find(folders[0], "file5000"), std::nullopt);
    EXPECT_EQ(index.find(folders[1], "file0"), std::nullopt);
}

} // namespace
