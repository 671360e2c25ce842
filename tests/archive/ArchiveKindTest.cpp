/*
 * Checks how an archive's kind is told from its file name or from an option word, with no value
 * when neither fits.
 */
#include "archive/ArchiveKind.h"

#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

using namespace tarnvik;

namespace {

TEST(ArchiveKindFromName, FollowsTheFileName) {
    // A Bundle is the word BUNDLE in any case, a dot and exactly three digits, so 00, 0000 and 00A
    // give nothing. Just the part after the last slash or backslash counts, and a .dat ending
    // makes even BUNDLE.DAT a Data file.
    const std::vector<std::pair<std::string, std::optional<ArchiveKind>>> rows = {
        {"BUNDLE.000", ArchiveKind::Bundle},
        {"/games/rogue/Bundle.123", ArchiveKind::Bundle},
        {"C:\\GAMES\\bundle.001", ArchiveKind::Bundle},
        {"BUNDLE.00", std::nullopt},
        {"BUNDLE.0000", std::nullopt},
        {"BUNDLE.00A", std::nullopt},
        {"MYBUNDLE.000", std::nullopt},
        {"BUNDLE.000/inside", std::nullopt},
        {"FRONT.DAT", ArchiveKind::Data},
        {"levels/l01.dat", ArchiveKind::Data},
        {"x.Dat", ArchiveKind::Data},
        {"BUNDLE.DAT", ArchiveKind::Data},
        {"front.dat.bak", std::nullopt},
        {"datfile", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& [name, kind] : rows)
        EXPECT_EQ(archiveKindFromName(name), kind) << name;
}

TEST(ArchiveKindFromOption, TakesTheTwoLowerCaseNames) {
    EXPECT_EQ(archiveKindFromOption("bundle"), ArchiveKind::Bundle);
    EXPECT_EQ(archiveKindFromOption("data"), ArchiveKind::Data);
    // Unlike file names, option words are matched with their case.
    EXPECT_EQ(archiveKindFromOption("Bundle"), std::nullopt);
    EXPECT_EQ(archiveKindFromOption(""), std::nullopt);
}

} // namespace
