#include "archive/Archive.h"
#include "archive/ArchiveFile.h"
#include "archive/FolderComparison.h"
#include "archive/Replacement.h"
#include "fixture/ArchiveImages.h"
#include "fixture/TempDir.h"

#include <fstream>
#include <functional>
#include <gtest/gtest.h>

using namespace tarnvik;
using namespace tarnvik::fixture;
namespace fs = std::filesystem;

namespace {

constexpr std::uint64_t FiveGiB = std::uint64_t{5} << 30;

// The bytes this process has read so far, as the kernel counts them; 0
// where the system does not tell.
std::uint64_t bytesRead() {
    std::ifstream io("/proc/self/io");
    std::string key;
    std::uint64_t value = 0;
    while (io >> key >> value)
        if (key == "rchar:")
            return value;
    return 0;
}

// A file of new bytes no entry can hold, in the folder X, taken as new bytes
// from the archive in `dir` in one way or another.
struct LargeSource {
    std::string title;
    std::function<void(const Archive& archive, const fs::path& dir)> take;
};

void PrintTo(const LargeSource& row, std::ostream* out) {
    *out << row.title;
}

ArchiveLayout layoutOf(const Archive& archive) {
    return archiveLayout(*archive.file(), ArchiveKind::Bundle, archive.loaded().recordsRead);
}

class LargeSourceTest : public testing::TestWithParam<LargeSource> {};

// A sparse file, as large as the system says at once: reading it to its end
// would take seconds for nothing.
TEST_P(LargeSourceTest, OfFourGiBOrMoreIsRefusedWithoutReadingIt) {
    TempDir dir;
    writeFile(dir / "BUNDLE.000", bundleWithFiles({{"\\huge.bin", "small"}}));
    fs::create_directory(dir / "X");
    writeFile(dir / "X/huge.bin", "");
    fs::resize_file(dir / "X/huge.bin", FiveGiB);
    Archive archive;
    archive.LoadBundle(dir / "BUNDLE.000");
    const std::uint64_t before = bytesRead();

    try {
        GetParam().take(archive, dir.path());
        ADD_FAILURE() << "taken";
    } catch (const ReplacementError& error) {
        EXPECT_EQ(error.what(),
                  std::string(Path(dir / "X")) +
                      "/huge.bin: is 4 GiB or larger, more than an entry's 32-bit size can hold");
    }
    EXPECT_LT(bytesRead() - before, std::uint64_t{1} << 20);
    EXPECT_FALSE(fs::exists(dir / "OUT.000"));
}

INSTANTIATE_TEST_SUITE_P(
    Rows, LargeSourceTest,
    testing::Values(
        LargeSource{"Named",
                    [](const Archive& archive, const fs::path& dir) {
                        const NodeId entry = archive.tree().child(archive.tree().root(), 0);
                        (void)writeReplacedArchive(
                            *archive.file(), archive.tree(), layoutOf(archive),
                            {{entry, std::string(Path(dir / "X")) + "/huge.bin"}},
                            {.path = Path(dir / "OUT.000"), .inPlace = false, .backup = {}});
                    }},
        LargeSource{"InAComparedFolder",
                    [](const Archive& archive, const fs::path& dir) {
                        (void)compareWithFolder(*archive.file(), archive.tree(), Path(dir / "X"));
                    }}),
    [](const auto& row) { return row.param.title; });

} // namespace
