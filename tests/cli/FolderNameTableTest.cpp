#include "cli/FolderNameTable.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace tarnvik;
using namespace tarnvik::cli;

namespace {

// FNV-1a of (folder, name) without a key, folded to the table's size: anyone
// can work out which slot a name lands in, and choose names to match.
std::size_t unkeyedSlot(NodeId folder, std::string_view name, std::size_t slots) {
    std::uint64_t hash = 0xcbf29ce484222325ull ^ folder;
    for (const char c : name)
        hash = (hash ^ static_cast<unsigned char>(c)) * 0x100000001b3ull;
    return static_cast<std::size_t>((hash ^ hash >> 29) % slots);
}

// As a hostile archive's author makes them: `count` names that the unkeyed
// hash sends to the first 64 of `slots`.
std::vector<std::string> namesCrowdingOneRange(std::size_t count, std::size_t slots) {
    std::vector<std::string> names;
    for (std::uint64_t i = 0; names.size() < count; ++i) {
        std::string name = "f" + std::to_string(i);
        if (unkeyedSlot(0, name, slots) < 64)
            names.push_back(std::move(name));
    }
    return names;
}

std::vector<std::string> ordinaryNames(std::size_t count) {
    std::vector<std::string> names;
    for (std::size_t i = 0; i < count; ++i)
        names.push_back("file" + std::to_string(i) + ".bin");
    return names;
}

struct Names {
    const char* title;
    std::vector<std::string> (*make)(std::size_t count, std::size_t slots);
};

void PrintTo(const Names& row, std::ostream* out) {
    *out << row.title;
}

class FolderNameTableReads : public testing::TestWithParam<Names> {};

// Every name of one folder is found, reading a few slots on average and no
// long run, however the names were chosen: with the unkeyed hash the crowded
// names took 10,000 slots a look-up on average.
TEST_P(FolderNameTableReads, FewSlotsALookUp) {
    constexpr std::size_t Count = 20000;
    FolderNameTable table(Count + 1);
    const std::vector<std::string> names = GetParam().make(Count, table.slotCount());
    for (std::size_t i = 0; i < Count; ++i)
        table.insert(0, names[i], static_cast<NodeId>(i + 1));

    std::size_t slotsRead = 0;
    std::size_t longest = 0;
    for (std::size_t i = 0; i < Count; ++i) {
        std::size_t read = 0;
        const NodeId wanted = static_cast<NodeId>(i + 1);
        const NodeId found = table.find(0, names[i], [&](NodeId candidate) {
            ++read;
            return candidate == wanted;
        });
        ASSERT_EQ(found, wanted) << names[i];
        slotsRead += read;
        longest = std::max(longest, read);
    }
    // A random hash at this fill reads 3 slots on average and at most about
    // 300 (the worst of 200 simulated tables: 3.25 and 287).
    EXPECT_LE(slotsRead, 5 * Count);
    EXPECT_LE(longest, 1000u);
}

INSTANTIATE_TEST_SUITE_P(
    Names, FolderNameTableReads,
    testing::Values(Names{"Ordinary",
                          [](std::size_t count, std::size_t) { return ordinaryNames(count); }},
                    Names{"CrowdingOneRangeOfAnUnkeyedHash", namesCrowdingOneRange}),
    [](const testing::TestParamInfo<Names>& row) { return row.param.title; });

} // namespace
