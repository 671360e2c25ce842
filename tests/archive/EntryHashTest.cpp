/*
 * Checks the SHA-256 digests of stored entries. Each test writes an archive into a temporary
 * folder, loads it, takes an entry's location from the tree and hashes the bytes there through the
 * open file. The location is a copy, so a test can falsify it without touching the archive. A
 * failed read and a progress callback that returns false must both end in an exception, not a
 * digest.
 */
#include "archive/EntryHash.h"

#include "archive/Archive.h"
#include "archive/ArchiveError.h"
#include "fixture/ArchiveImages.h"
#include "fixture/TempDir.h"

#include <gtest/gtest.h>

using namespace tarnvik;
using namespace tarnvik::fixture;

namespace {

// Published vectors (FIPS 180-2 and sha256sum's), the same on every system
// whichever implementation computes them; the million bytes cross the
// hashing buffer's border several times.
struct HashCase {
    const char* name;
    std::string content;
    // Compared as text with what toHex returns, so the digits must stay in lower case.
    const char* hex;
};

class EntryHashVectors : public testing::TestWithParam<HashCase> {};

TEST_P(EntryHashVectors, MatchSha256) {
    const HashCase& row = GetParam();
    TempDir dir;
    // The entry is stored second, so that hashing from a wrong offset would take in bytes of "xyz"
    // and miss the digest, even for the empty entry's neighbour.
    writeFile(dir / "X.DAT", dataFileWithFiles({{"before", "xyz"}, {"entry", row.content}}));
    Archive archive;
    archive.LoadDataFile(dir / "X.DAT");
    const TEntryLocation location = *archive.tree().location(archive.tree().child(0, 1));

    EXPECT_EQ(toHex(hashEntry(*archive.file(), location)), row.hex);
}

// The 56-byte message needs a second block for its padding alone: 56 bytes, one marker byte and an
// 8-byte length make 65, one more than a block of 64. The names become part of the test names, so
// they must be unique and alphanumeric.
INSTANTIATE_TEST_SUITE_P(
    Vectors, EntryHashVectors,
    testing::Values(
        HashCase{"Empty", "", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        HashCase{"Abc", "abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        HashCase{"TwoBlocks", "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
                 "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        HashCase{"MillionAs", std::string(1'000'000, 'a'),
                 "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"}),
    [](const testing::TestParamInfo<HashCase>& row) { return std::string(row.param.name); });

TEST(EntryHash, AnEntryPastTheEndIsAReadError) {
    TempDir dir;
    writeFile(dir / "X.DAT", dataFileWithFiles({{"entry", "abc"}}));
    Archive archive;
    archive.LoadDataFile(dir / "X.DAT");
    TEntryLocation location = *archive.tree().location(archive.tree().child(0, 0));
    // Only the size is falsified: the offset still points at the three stored bytes, but 1048576
    // are asked for and the file ends long before.
    location.Size = 1 << 20;

    EXPECT_THROW(hashEntry(*archive.file(), location), ArchiveError);
}

TEST(EntryHash, StopsWhenProgressSaysSo) {
    TempDir dir;
    writeFile(dir / "X.DAT", dataFileWithFiles({{"entry", std::string(1 << 20, 'a')}}));
    Archive archive;
    archive.LoadDataFile(dir / "X.DAT");
    const TEntryLocation location = *archive.tree().location(archive.tree().child(0, 0));
    std::uint64_t reported = 0;

    EXPECT_THROW(hashEntry(*archive.file(), location,
                           [&](std::uint64_t done) {
                               reported = done;
                               return false;
                           }),
                 HashCancelled);
    // Progress must come after some bytes and before the last, so the entry has to be larger than
    // what is hashed between two calls.
    EXPECT_GT(reported, 0u);
    EXPECT_LT(reported, location.Size);
}

// One hasher serves a whole archive: an entry given up half hashed must not
// leak into the next one's digest.
TEST(EntryHasher, StartsEveryEntryAfreshAfterOneItGaveUp) {
    TempDir dir;
    writeFile(dir / "X.DAT",
              dataFileWithFiles({{"big", std::string(1 << 20, 'a')}, {"abc", "abc"}}));
    Archive archive;
    archive.LoadDataFile(dir / "X.DAT");
    const TEntryLocation big = *archive.tree().location(archive.tree().child(0, 0));
    const TEntryLocation abc = *archive.tree().location(archive.tree().child(0, 1));
    EntryHasher hasher;

    EXPECT_THROW(hasher.hash(*archive.file(), big, [](std::uint64_t) { return false; }),
                 HashCancelled);
    const std::string abcHex = "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad";
    EXPECT_EQ(toHex(hasher.hash(*archive.file(), abc)), abcHex);
    // Hashing the big entry whole also shows that giving it up earlier lost none of its bytes; the
    // small one then follows a finished hash instead of a cancelled one.
    EXPECT_EQ(hasher.hash(*archive.file(), big), hashEntry(*archive.file(), big));
    EXPECT_EQ(toHex(hasher.hash(*archive.file(), abc)), abcHex);
}

} // namespace
