/*
 * Checks a map from path text to a number: insert returns the number the path has afterwards, and
 * find returns it, or nothing for a path not held.
 */
#include "cli/PathIndex.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using tarnvik::cli::PathIndex;

namespace {

TEST(PathIndex, KeepsTheFirstNumberOfAPathAndFindsOnlyWhatItHolds) {
    const std::vector<std::string> paths{"a", "a/b", "ab", "a", "", "a/b", "b"};
    PathIndex index(paths.size());
    // The second "a", at 3, and the second "a/b", at 5, get back 0 and 1. The empty path is held
    // like the others.
    const std::vector<std::uint32_t> expected{0, 1, 2, 0, 4, 1, 6};
    for (std::uint32_t i = 0; i < paths.size(); ++i)
        EXPECT_EQ(index.insert(paths[i], i), expected[i]) << paths[i];
    EXPECT_EQ(index.find("ab"), 2u);
    EXPECT_EQ(index.find(""), 4u);
    EXPECT_EQ(index.find("a/"), std::nullopt);
    EXPECT_EQ(index.find("c"), std::nullopt);
}

// Full to its limit, so that paths share slots' neighbourhoods and the
// probing wraps around the end.
TEST(PathIndex, HoldsAsManyPathsAsItWasMadeFor) {
    std::vector<std::string> paths;
    for (int i = 0; i < 5000; ++i)
        paths.push_back("folder" + std::to_string(i % 70) + "/file" + std::to_string(i));
    PathIndex index(paths.size());
    for (std::uint32_t i = 0; i < paths.size(); ++i)
        ASSERT_EQ(index.insert(paths[i], i), i);
    // Looked up only once all are in, so an insert that disturbed an earlier path would show.
    for (std::uint32_t i = 0; i < paths.size(); ++i)
        ASSERT_EQ(index.find(paths[i]), i);
    EXPECT_EQ(index.find("folder0/file5000"), std::nullopt);
}

} // namespace
