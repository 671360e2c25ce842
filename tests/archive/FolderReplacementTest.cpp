#include "archive/Archive.h"
#include "archive/ArchiveFile.h"
#include "archive/FolderComparison.h"
#include "archive/Replacement.h"
#include "fixture/ArchiveImages.h"
#include "fixture/TempDir.h"

#include <algorithm>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>

using namespace tarnvik;
using namespace tarnvik::fixture;
namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

namespace {

// The archive, and the folder X as an extraction writes it with d/a.txt
// edited; beside it a file of the user's that no one else may read.
struct Compared {
    TempDir dir;
    Archive archive;
    FolderComparison comparison;

    Compared() {
        writeFile(dir / "BUNDLE.000",
                  bundleWithFiles({{"\\d\\a.txt", "original!"}, {"\\keep.txt", "keep"}}));
        fs::create_directories(dir / "X/d");
        writeFile(dir / "X/d/a.txt", "edited, longer");
        writeFile(dir / "X/keep.txt", "keep");
        writeFile(dir / "private.txt", "the user's own secret bytes");
        fs::permissions(dir / "private.txt", fs::perms::owner_read | fs::perms::owner_write);
        archive.LoadBundle(dir / "BUNDLE.000");
        comparison = compareWithFolder(*archive.file(), archive.tree(), dir / "X");
    }

    void write(const fs::path& output) const {
        writeReplacedArchive(
            *archive.file(), archive.tree(),
            archiveLayout(*archive.file(), ArchiveKind::Bundle, archive.loaded().recordsRead),
            comparison, {.path = Path(output), .inPlace = false, .backup = {}})
            .publish();
    }
};

// The names below `root`, sorted.
Lines namesBelow(const fs::path& root) {
    Lines names;
    for (const auto& entry : fs::recursive_directory_iterator(root))
        names.push_back(entry.path().lexically_relative(root).generic_string());
    std::sort(names.begin(), names.end());
    return names;
}

TEST(FolderReplacement, WritesTheBytesCompared) {
    Compared compared;
    ASSERT_EQ(compared.comparison.differing.size(), 1u);

    compared.write(compared.dir / "OUT.000");

    Archive written;
    written.LoadBundle(compared.dir / "OUT.000");
    const TEntryLocation& location =
        *written.tree().location(compared.comparison.differing[0].entry);
    std::string bytes(location.Size, '\0');
    written.readEntry(location, 0, bytes.size(), bytes.data());
    EXPECT_EQ(bytes, "edited, longer");
    EXPECT_EQ(compared.comparison.differing[0].size, bytes.size());
}

// Something done to the folder between the comparison and the write, which
// `dir` holds, as a user's program or an attacker might.
struct Change {
    std::string title;
    std::function<void(const fs::path& dir)> make;
};

void PrintTo(const Change& row, std::ostream* out) {
    *out << row.title;
}

class ChangedSinceCompared : public testing::TestWithParam<Change> {};

TEST_P(ChangedSinceCompared, IsRefusedAndNothingIsWritten) {
    Compared compared;
    GetParam().make(compared.dir.path());
    const Lines before = namesBelow(compared.dir.path());

    try {
        compared.write(compared.dir / "OUT.000");
        ADD_FAILURE() << "written";
    } catch (const ReplacementError& error) {
        // Named as the folder was given, the names below it joined by "/".
        EXPECT_EQ(error.what(), std::string(Path(compared.dir / "X")) +
                                    "/d/a.txt changed since it was compared; nothing written");
    }
    EXPECT_EQ(namesBelow(compared.dir.path()), before);
}

std::vector<Change> changes() {
    std::vector<Change> rows{
        {"Grown",
         [](const fs::path& dir) {
             std::ofstream(dir / "X/d/a.txt", std::ios::app) << ", and longer again";
         }},
        {"OtherBytesOfTheSameSize",
         [](const fs::path& dir) { writeFile(dir / "X/d/a.txt", "EDITED, LONGER"); }},
        {"ReplacedByACopy",
         [](const fs::path& dir) {
             writeFile(dir / "X/d/copy", "edited, longer");
             fs::rename(dir / "X/d/copy", dir / "X/d/a.txt");
         }},
        {"Removed", [](const fs::path& dir) { fs::remove(dir / "X/d/a.txt"); }},
    };
#ifndef _WIN32
    // Links: Windows lets only administrators make them.
    rows.push_back({"SwappedForALinkToAPrivateFile", [](const fs::path& dir) {
                        fs::remove(dir / "X/d/a.txt");
                        fs::create_symlink(dir / "private.txt", dir / "X/d/a.txt");
                    }});
    rows.push_back({"FolderSwappedForALink", [](const fs::path& dir) {
                        fs::rename(dir / "X/d", dir / "elsewhere");
                        fs::create_directory_symlink(dir / "elsewhere", dir / "X/d");
                    }});
#endif
    return rows;
}

INSTANTIATE_TEST_SUITE_P(Rows, ChangedSinceCompared, testing::ValuesIn(changes()),
                         [](const auto& row) { return row.param.title; });

} // namespace
