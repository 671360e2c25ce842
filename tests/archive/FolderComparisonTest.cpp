#include "archive/FolderComparison.h"

#include "archive/Archive.h"
#include "archive/ArchiveFile.h"
#include "fixture/ArchiveImages.h"
#include "fixture/TempDir.h"

#include <functional>
#include <gtest/gtest.h>

using namespace tarnvik;
using namespace tarnvik::fixture;
namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

namespace {

const std::vector<StoredFile> Files{
    {"\\a.txt", "A"}, {"\\d\\b.txt", "BB"}, {"\\d\\c.txt", "C"}, {"\\e\\f.txt", "F"}};

// The folder as an extraction of Files writes it.
void writeExtraction(const fs::path& folder) {
    fs::create_directories(folder / "d");
    fs::create_directories(folder / "e");
    writeFile(folder / "a.txt", "A");
    writeFile(folder / "d/b.txt", "BB");
    writeFile(folder / "d/c.txt", "C");
    writeFile(folder / "e/f.txt", "F");
}

std::string entryPath(const EntryTree& tree, NodeId id) {
    std::string path(tree.text(id));
    for (NodeId up = tree.parent(id); up != tree.root(); up = tree.parent(up))
        path = std::string(tree.text(up)) + "/" + path;
    return path;
}

// The comparison, one line for each finding, files below the folder by their
// names there.
Lines findings(const EntryTree& tree, const FolderComparison& comparison,
               const std::string& folder) {
    Lines lines;
    for (const auto& file : comparison.differing)
        lines.push_back("differs " + entryPath(tree, file.entry) + " " + std::to_string(file.size) +
                        " " + file.file.substr(folder.size() + 1));
    for (const NodeId id : comparison.same)
        lines.push_back("same " + entryPath(tree, id));
    for (const std::string& file : comparison.withoutEntry)
        lines.push_back("no entry " + file.substr(folder.size() + 1));
    lines.push_back("without a file " + std::to_string(comparison.withoutFile));
    return lines;
}

struct FolderState {
    std::string title;
    std::function<void(const fs::path& folder)> change;
    Lines findings;
};

void PrintTo(const FolderState& row, std::ostream* out) {
    *out << row.title;
}

class FolderComparisonRows : public testing::TestWithParam<FolderState> {};

TEST_P(FolderComparisonRows, SortsEachFileAndEntry) {
    TempDir dir;
    writeFile(dir / "BUNDLE.000", bundleWithFiles(Files));
    Archive archive;
    archive.LoadBundle(dir / "BUNDLE.000");
    writeExtraction(dir / "X");
    GetParam().change(dir / "X");

    const std::string folder = dir / "X";
    EXPECT_EQ(findings(archive.tree(), compareWithFolder(*archive.file(), archive.tree(), folder),
                       folder),
              GetParam().findings);
}

// A.TXT stands beside a.txt only where the file system tells case apart;
// Windows's takes one for the other.
#ifdef _WIN32
constexpr bool CaseApart = false;
#else
constexpr bool CaseApart = true;
#endif

Lines withoutEntries() {
    Lines lines{"same a.txt",
                "same d/b.txt",
                "same d/c.txt",
                "same e/f.txt",
                "no entry d/new/deeper/x",
                "no entry d/new/y"};
    if (CaseApart)
        lines.push_back("no entry A.TXT");
    lines.insert(lines.end(), {"no entry new.txt", "without a file 0"});
    return lines;
}

INSTANTIATE_TEST_SUITE_P(
    Rows, FolderComparisonRows,
    testing::Values(FolderState{"Unchanged",
                                [](const fs::path&) {},
                                {"same a.txt", "same d/b.txt", "same d/c.txt", "same e/f.txt",
                                 "without a file 0"}},
                    FolderState{"Edited",
                                [](const fs::path& folder) {
                                    writeFile(folder / "a.txt", "longer");
                                    writeFile(folder / "d/b.txt", "BX");
                                    writeFile(folder / "e/f.txt", "");
                                },
                                {"differs a.txt 6 a.txt", "differs d/b.txt 2 d/b.txt",
                                 "differs e/f.txt 0 e/f.txt", "same d/c.txt", "without a file 0"}},
                    FolderState{"FilesAndFoldersRemoved",
                                [](const fs::path& folder) {
                                    fs::remove(folder / "d/c.txt");
                                    fs::remove_all(folder / "e");
                                },
                                {"same a.txt", "same d/b.txt", "without a file 2"}},
                    // Listed, each file below a folder no entry has too, an empty one not.
                    FolderState{"FilesWithoutEntries",
                                [](const fs::path& folder) {
                                    writeFile(folder / "new.txt", "n");
                                    fs::create_directories(folder / "d/new/deeper");
                                    writeFile(folder / "d/new/deeper/x", "x");
                                    writeFile(folder / "d/new/y", "y");
                                    fs::create_directories(folder / "empty");
                                    if (CaseApart)
                                        writeFile(folder / "A.TXT", "case");
                                },
                                withoutEntries()}),
    [](const auto& row) { return row.param.title; });

TEST(FolderComparison, AnEntryPastTheEndOfTheArchiveDiffersFromAnyFile) {
    TempDir dir;
    writeFile(dir / "BUNDLE.000", bundleImage({{"\\cut.bin", 100, 70000}}));
    fs::create_directory(dir / "X");
    writeFile(dir / "X/cut.bin", std::string(100, '\0'));
    Archive archive;
    archive.LoadBundle(dir / "BUNDLE.000");

    const FolderComparison comparison =
        compareWithFolder(*archive.file(), archive.tree(), dir / "X");

    ASSERT_EQ(comparison.differing.size(), 1u);
    EXPECT_EQ(comparison.differing[0].size, 100u);
}

TEST(FolderComparison, StopsWhenProgressSaysSo) {
    TempDir dir;
    writeFile(dir / "BUNDLE.000", bundleWithFiles(Files));
    writeExtraction(dir / "X");
    Archive archive;
    archive.LoadBundle(dir / "BUNDLE.000");
    std::uint64_t told = 0;

    EXPECT_THROW(compareWithFolder(*archive.file(), archive.tree(), dir / "X",
                                   [&](std::uint64_t files, std::uint64_t) {
                                       told = files;
                                       return files < 2;
                                   }),
                 ComparisonCancelled);
    EXPECT_EQ(told, 2u);
}

} // namespace
