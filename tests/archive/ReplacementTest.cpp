/*
 * Checks how writing an archive with a replaced entry reports its progress and how it stops. The
 * fixture loads a small bundle and pairs its first entry with a larger file; the writer then
 * passes the bytes done and the total to a callback. A callback that returns true lets the write
 * run on to the result that is published, and one that returns false ends it with an exception.
 */
#include "archive/Replacement.h"

#include "archive/Archive.h"
#include "archive/ArchiveFile.h"
#include "fixture/ArchiveImages.h"
#include "fixture/TempDir.h"

#include <gtest/gtest.h>

using namespace tarnvik;
using namespace tarnvik::fixture;
namespace fs = std::filesystem;

namespace {

struct Written {
    TempDir dir;
    Archive archive;
    std::vector<EntryReplacement> replacements;

    Written() {
        writeFile(dir / "BUNDLE.000",
                  bundleWithFiles({{"\\a.bin", std::string(1000, 'a')}, {"\\b.bin", "b"}}));
        writeFile(dir / "new.bin", std::string(3000, 'n'));
        archive.LoadBundle(dir / "BUNDLE.000");
        // The new content is larger than either stored file, 3000 bytes against 1000 and 1, so it
        // cannot fit in the place of the old one.
        replacements = {{archive.tree().child(archive.tree().root(), 0), dir / "new.bin"}};
    }
    ArchiveLayout layout() const {
        return archiveLayout(*archive.file(), ArchiveKind::Bundle, archive.loaded().recordsRead);
    }
};

TEST(ReplacementProgress, CountsEveryByteUpToTheTotal) {
    Written written;
    std::uint64_t lastDone = 0;
    std::uint64_t lastTotal = 0;
    const std::string output = written.dir / "OUT.000";

    writeReplacedArchive(*written.archive.file(), written.archive.tree(), written.layout(),
                         written.replacements, {.path = output, .inPlace = false, .backup = {}},
                         [&](std::uint64_t done, std::uint64_t total) {
                             // Strictly greater, so a call that reports no new bytes fails, and so
                             // does a first call with 0 bytes done.
                             EXPECT_GT(done, lastDone);
                             lastDone = done;
                             lastTotal = total;
                             return true;
                         })
        .publish();

    EXPECT_EQ(lastDone, lastTotal);
    EXPECT_EQ(lastTotal, fs::file_size(output));
}

TEST(ReplacementProgress, StoppedLeavesNothingBehind) {
    Written written;
    // The folder "made" does not exist before the call, so the check below covers the folder as
    // well as the file in it.
    const std::string output = Path(written.dir / "made" / "OUT.000");

    EXPECT_THROW(writeReplacedArchive(written.archive.file()[0], written.archive.tree(),
                                      written.layout(), written.replacements,
                                      {.path = output, .inPlace = false, .backup = {}},
                                      [](std::uint64_t, std::uint64_t) { return false; }),
                 ReplacementCancelled);

    EXPECT_FALSE(fs::exists(written.dir / "made"));
}

} // namespace
