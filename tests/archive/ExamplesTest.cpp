/*
 * Keeps the sample archives in step with the program that writes them, byte for byte, and checks
 * that both load completely. The build has to define the samples' folder and the writer's command.
 */
#include "archive/Archive.h"
#include "fixture/TempDir.h"

#include <cstdlib>
#include <gtest/gtest.h>

using namespace tarnvik;
using namespace tarnvik::fixture;

namespace {

const Path examples = std::filesystem::path(TARNVIK_EXAMPLES_DIR);

// The committed samples are exactly what their documented command writes.
TEST(Examples, AreWhatTheirWriterMakes) {
#ifdef _WIN32
    GTEST_SKIP() << "runs the writer through a POSIX shell";
#endif
    TempDir dir;
    const std::string command =
        std::string(TARNVIK_MAKE_EXAMPLES) + " '" + dir.path().string() + "' > /dev/null";
    // Fatal, because without the writer's output there is nothing to compare.
    ASSERT_EQ(std::system(command.c_str()), 0);

    for (const char* name : {"BUNDLE.000", "SAMPLE.DAT"})
        EXPECT_EQ(readFile(dir / name), readFile(examples / name)) << name;
}

TEST(Examples, LoadWholeWithTheirReaders) {
    Archive archive;
    const LoadResult bundle = archive.LoadBundle(Path(examples / "BUNDLE.000"));
    EXPECT_TRUE(bundle.complete);
    EXPECT_GT(bundle.recordsRead, 20u);

    // Loaded into the archive that already holds the bundle: the three top-level entries counted
    // below must be the data file's alone.
    const LoadResult data = archive.LoadDataFile(Path(examples / "SAMPLE.DAT"));
    EXPECT_TRUE(data.complete);
    EXPECT_EQ(archive.tree().childCount(archive.tree().root()), 3u);
}

} // namespace
