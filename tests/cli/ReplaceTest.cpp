/*
 * Runs the command-line tool's replace command on archives built in a temporary folder and
 * compares its exit status, its messages and the bytes left on disk. The round trips hold, for
 * both archive formats, that a change stays within the entry's old bytes, its size and offset
 * fields and what is appended at the end. Further tests pin replacement in place: its backup,
 * access rights, symbolic links and order of flushes. The tables of refusals share one test that
 * records the folder before and after the run, so a row gives only setup, arguments, limits and
 * the expected message.
 */
#include "DiskListing.h"
#include "RunTool.h"
#include "fixture/ArchiveImages.h"
#include "fixture/TempDir.h"

#include <algorithm>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <sys/stat.h>
#ifndef _WIN32
#include <sys/sysmacros.h>
#include <unistd.h>
#endif

using namespace tarnvik::cli::test;
using namespace tarnvik::fixture;
namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

namespace {

// Reads four bytes as a little-endian number, highest byte first, so that each step shifts the
// earlier ones up: 1C 00 00 00 gives 28. The cast to unsigned char keeps a byte of 0x80 or more
// from being sign-extended over the higher ones. The range is not checked: position + 3 must lie
// inside the string.
std::uint32_t le32(const std::string& bytes, std::uint64_t position) {
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i)
        value = value << 8 | static_cast<unsigned char>(bytes[position + i]);
    return value;
}

// Fills the bytes no reader looks at with a pattern, so that a replacement
// that rewrote them would show.
std::string withHiddenBytes(std::string image, bool bundle, std::size_t records) {
    // Fills the half-open range from begin to end. The value depends on the position (0x5A at 0,
    // 0x5D at 1), so bytes that were moved show as well as bytes that were cleared.
    auto fill = [&](std::uint64_t begin, std::uint64_t end) {
        for (std::uint64_t i = begin; i < end; ++i)
            image[i] = static_cast<char>(0x5A ^ (i * 7));
    };
    // The gaps between these ranges hold what a reader needs and must stay as they are: bytes 12
    // to 16 and 26 to 28 of the header, and the first 208 bytes of a record, whose last eight are
    // the size and offset that fieldsPosition finds at 200.
    if (bundle) {
        fill(0, 12);
        fill(16, 26);
        fill(28, BundleDirectoryPosition);
        for (std::size_t r = 0; r < records; ++r)
            fill(BundleDirectoryPosition + r * BundleRecordSize + 208,
                 BundleDirectoryPosition + (r + 1) * BundleRecordSize);
    } else {
        // In a data file the directory's position comes from the first four bytes. A record begins
        // with its size and offset, eight bytes together, so the filled gap starts right behind
        // them. The count of records must be the real one, or the fill would run on past the
        // directory.
        const std::uint32_t dirOffset = le32(image, 0);
        for (std::size_t r = 0; r < records; ++r)
            fill(dirOffset + r * DataRecordSize + 8, dirOffset + r * DataRecordSize + 14);
    }
    return image;
}

// One archive and the entry to replace in it. The members must agree with each other: path is what
// the tool is given, name is what the listing shows without folders, and record is where that
// entry stands in the directory, counted from 0.
struct Archive {
    std::string title;
    std::string fileName;
    // A function and not a string, so that the image is built, or the example read from disk, when
    // a test asks for it and not while the table is set up.
    std::function<std::string()> image;
    std::string path;   // the entry replaced, as a PATH argument
    std::string name;   // its name in list --json
    std::size_t record; // the number of its directory record
};

// The example archives come from the folder the build names in TARNVIK_EXAMPLES_DIR. They are used
// as they are, without the fill pattern.
std::string examplesFile(const char* name) {
    return readFile(fs::path(TARNVIK_EXAMPLES_DIR) / name);
}

// The built rows take an entry at the start, at the end and in the middle of the directory. When
// files are added to a row, the count given to withHiddenBytes and the record number must follow,
// because fieldsPosition works out from the record number which bytes may change.
const std::vector<Archive> Archives{
    {"Bundle", "BUNDLE.000",
     [] {
         return withHiddenBytes(bundleWithFiles({{"\\data\\a.txt", "hello, world"},
                                                 {"\\b.bin", "0123456789"},
                                                 {"\\data\\c.txt", "tail"}}),
                                true, 3);
     },
     "data/a.txt", "a.txt", 0},
    {"BundleLastEntry", "BUNDLE.001",
     [] {
         return withHiddenBytes(
             bundleWithFiles({{"\\data\\a.txt", "hello, world"}, {"\\b.bin", "0123456789"}}), true,
             2);
     },
     "b.bin", "b.bin", 1},
    {"DataFile", "GAME.DAT",
     [] {
         return withHiddenBytes(
             dataFileWithFiles(
                 {{"one", "first entry"}, {"two", "second entry"}, {"three", "third"}}),
             false, 3);
     },
     "two", "two", 1},
    {"ExampleBundle", "BUNDLE.000", [] { return examplesFile("BUNDLE.000"); }, "readme.txt",
     "readme.txt", 0},
    {"ExampleDataFile", "SAMPLE.DAT", [] { return examplesFile("SAMPLE.DAT"); }, "text/intro.txt",
     "intro.txt", 1},
};

// How the new bytes compare in length with the old ones, which decides whether they go into the
// old space or to the end. roundTripName uses these values as indexes, so their order matters.
enum class NewBytes { Same, Shorter, Equal, Longer };

// Derives the new bytes from the old, so a row needs no lengths of its own. For the 12 bytes of
// "hello, world" Shorter gives 6 bytes, Equal 12 and Longer 112. Each kind has its own letter,
// which tells in a failure which bytes were written.
std::string newBytesFor(NewBytes kind, const std::string& old) {
    switch (kind) {
    case NewBytes::Same:
        return old;
    case NewBytes::Shorter:
        return std::string(old.size() / 2, 'S');
    case NewBytes::Equal:
        return std::string(old.size(), 'E');
    case NewBytes::Longer:
        return std::string(old.size() + 100, 'L');
    }
    // Not reached for the four enumerators; it gives the function a value on the path after the
    // switch.
    return {};
}

// The kind follows from the row's file name and not from the file the tool is run on, since that
// can be OUT, whose name tells nothing.
std::string kindOf(const Archive& archive) {
    return archive.fileName.starts_with("BUNDLE") ? "bundle" : "data";
}

struct Location {
    std::uint64_t size = 0;
    std::uint64_t offset = 0;
};

// The size and offset list --json gives the entry named `name`.
Location listedLocation(const fs::path& workDir, const Archive& archive, const std::string& file) {
    // The kind is passed explicitly because the same call serves both the input and the output,
    // and OUT has no name to go by.
    const ToolRun run = runTool({"list", "--json", "--kind", kindOf(archive), file}, workDir);
    EXPECT_EQ(run.status, 0) << run.err;
    // The search is for the text up to the size, as in
    // "name":"a.txt","kind":"file","size":12,"offset":N. Only the first match is used, so a row's
    // name must belong to a single file in its archive.
    const std::string entry = "\"name\":\"" + archive.name + "\",\"kind\":\"file\",\"size\":";
    const std::size_t at = run.out.find(entry);
    EXPECT_NE(at, std::string::npos) << run.out;
    // The function returns a value, so gtest's fatal ASSERT macros cannot be used in it. After the
    // recorded failure it returns a zero size and offset instead of parsing from a position that
    // does not exist.
    if (at == std::string::npos)
        return {};
    std::istringstream fields(run.out.substr(at + entry.size()));
    Location location;
    // Ten characters, the length of ,"offset": with its comma, quotes and colon. Reading the size
    // stops at the comma, read() then takes exactly the key, and the next number is the offset. A
    // change in the order of the JSON fields fails at the comparison of the key.
    std::string offsetKey(10, ' ');
    fields >> location.size;
    fields.read(offsetKey.data(), static_cast<std::streamsize>(offsetKey.size()));
    EXPECT_EQ(offsetKey, ",\"offset\":") << run.out;
    fields >> location.offset;
    return location;
}

// Where the entry's size and offset fields lie.
std::uint64_t fieldsPosition(const Archive& archive, const std::string& image) {
    // Both formats keep the two fields side by side in eight bytes, a bundle at 200 within the
    // record and a data file at its start. Record 1 of a data file therefore has them at the
    // directory's position plus one DataRecordSize.
    if (archive.fileName.starts_with("BUNDLE"))
        return BundleDirectoryPosition + archive.record * BundleRecordSize + 200;
    return le32(image, 0) + archive.record * DataRecordSize;
}

// Runs with each archive combined with each kind of new bytes, five times four, so 20 tests.
class ReplaceRoundTrip : public testing::TestWithParam<std::tuple<Archive, NewBytes>> {};

// Uses the tool's own listing to find the entry before and after, then compares input and output
// byte by byte. The listing and fieldsPosition are independent ways to the directory, so a wrong
// record number in a row shows up as a changed byte outside the permitted ranges.
TEST_P(ReplaceRoundTrip, ChangesOnlyTheEntryItsFieldsAndTheEnd) {
    const auto& [archive, kind] = GetParam();
    TempDir work;
    const std::string input = archive.image();
    writeFile(work / archive.fileName, input);
    const Location before = listedLocation(work.path(), archive, archive.fileName);
    // The old bytes are cut from the image at the listed place, which makes the Same case depend
    // on the listing being right: a wrong offset would give other bytes and so a different output.
    const std::string old = input.substr(before.offset, before.size);
    const std::string replacement = newBytesFor(kind, old);
    writeFile(work / "new.bin", replacement);

    const ToolRun run =
        runTool({"replace", "-o", "OUT", archive.fileName, archive.path + "=new.bin"}, work.path());
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    // With -o the archive given as input must come through untouched.
    EXPECT_EQ(readFile(work / archive.fileName), input);
    const std::string output = readFile(work / "OUT");
    // Putting back the bytes an entry already has must give an identical file, hidden bytes
    // included. The comparison sits in EXPECT_TRUE, which keeps whole binary images out of the
    // failure message.
    if (kind == NewBytes::Same) {
        EXPECT_TRUE(output == input);
        return;
    }

    const Location after = listedLocation(work.path(), archive, "OUT");
    EXPECT_EQ(after.size, replacement.size());
    // Only bytes that do not fit the old space go to the end. A 12-byte entry given 112 bytes gets
    // the old file size as its offset and the file grows by 112, not by 100, as the old 12 bytes
    // stay where they were. Shorter and equal bytes keep the offset and the file size.
    const bool appended = kind == NewBytes::Longer;
    EXPECT_EQ(after.offset, appended ? input.size() : before.offset);
    EXPECT_EQ(output.size(), input.size() + (appended ? replacement.size() : 0));
    const ToolRun extracted = runTool(
        {"extract", "--kind", kindOf(archive), "-o", "X", "OUT", archive.path}, work.path());
    EXPECT_EQ(extracted.status, 0) << extracted.err;
    EXPECT_TRUE(readFile(work / "X" / archive.path) == replacement);

    // The position is taken from the input: the directory does not move, even when new bytes are
    // appended behind it.
    const std::uint64_t fields = fieldsPosition(archive, input);
    for (std::uint64_t i = 0; i < input.size(); ++i) {
        // Two ranges may differ: the entry's whole old space and its eight bytes of fields. For
        // shorter bytes this leaves open what stands in the rest of the old space. The loop ends
        // at the input's size, since appended bytes are already covered by the extraction above.
        const bool mayChange = (i >= before.offset && i < before.offset + before.size) ||
                               (i >= fields && i < fields + 8);
        if (!mayChange && output[i] != input[i]) {
            ADD_FAILURE() << "byte " << i << " changed";
            // One report is enough; a shifted file would otherwise give a failure for nearly each
            // byte.
            break;
        }
    }
}

std::string roundTripName(const testing::TestParamInfo<std::tuple<Archive, NewBytes>>& info) {
    // Indexed by the value of NewBytes, so the two lists must keep the same order. The names come
    // out as BundleShorter or DataFileLonger; gtest wants them unique and made of letters, digits
    // and underscores.
    static const char* const kinds[] = {"Same", "Shorter", "Equal", "Longer"};
    return std::get<0>(info.param).title + kinds[static_cast<int>(std::get<1>(info.param))];
}

INSTANTIATE_TEST_SUITE_P(Rows, ReplaceRoundTrip,
                         testing::Combine(testing::ValuesIn(Archives),
                                          testing::Values(NewBytes::Same, NewBytes::Shorter,
                                                          NewBytes::Equal, NewBytes::Longer)),
                         roundTripName);

// Two entries share the path a.txt, and #2 picks the second, counting from 1. The first entry and
// its record must stay as they were.
TEST(Replace, AddressesTheSecondOfTwoEntriesOfOnePathAsPathHash2) {
    TempDir work;
    const std::string input = bundleWithFiles({{"\\a.txt", "first"}, {"\\a.txt", "second"}});
    writeFile(work / "BUNDLE.000", input);
    writeFile(work / "new.bin", "2nd");

    const ToolRun run =
        runTool({"replace", "-o", "OUT", "BUNDLE.000", "a.txt#2=new.bin"}, work.path());

    ASSERT_EQ(run.status, 0) << run.err;
    const std::string output = readFile(work / "OUT");
    // The last six bytes of the image are "second". All before them must be equal except the first
    // byte of the second record's size, which goes from 6 to 3; the higher bytes of the size are
    // zero both times. The three bytes left behind "2nd" are not compared.
    EXPECT_EQ(output.substr(0, input.size() - 6),
              input.substr(0, input.size() - 6)
                  .replace(BundleDirectoryPosition + BundleRecordSize + 200, 1, "\x03"));
    EXPECT_EQ(output.substr(input.size() - 6, 3), "2nd");
}

// Written with plain slashes, both entries would read x/y: one is a file named "x/y", the other a
// file y in a folder x. The argument holds a backslash and x2F, the code of the slash, which marks
// it as part of the name.
TEST(Replace, AnEscapedSlashNamesTheEntryWithASlashInItsName) {
    TempDir work;
    const std::string input = bundleWithFiles({{"\\x/y", "slash"}, {"\\x\\y", "inner"}});
    writeFile(work / "BUNDLE.000", input);
    writeFile(work / "new.bin", "SLASH");

    const ToolRun run =
        runTool({"replace", "-o", "OUT", "BUNDLE.000", "x\\x2Fy=new.bin"}, work.path());

    ASSERT_EQ(run.status, 0) << run.err;
    std::string expected = input;
    // The payload ends with "slash" and "inner", ten bytes, so "slash" starts ten from the end.
    // The new bytes have the same length, so size and offset stay and the rest of the file must be
    // identical.
    expected.replace(input.size() - 10, 5, "SLASH");
    EXPECT_TRUE(readFile(work / "OUT") == expected);
}

TEST(Replace, InPlaceKeepsTheOldArchiveAsOrig) {
    TempDir work;
    const std::string input = dataFileWithFiles({{"one", "first"}, {"two", "second"}});
    writeFile(work / "GAME.DAT", input);
    writeFile(work / "new.bin", "SECOND");

    ToolRun run = runTool({"replace", "--in-place", "GAME.DAT", "two=new.bin"}, work.path());

    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(readFile(work / "GAME.DAT.orig") == input);
    // The payload starts at 8, with five bytes of "first" and then the six that were replaced,
    // hence 11.
    EXPECT_EQ(readFile(work / "GAME.DAT").substr(8, 11), "firstSECOND");

    // The second run finds a backup already there, which without --no-backup is a reason to
    // refuse, as the BackupExists row shows. It also takes the new bytes from that backup, so the
    // file has to be still in place.
    run = runTool({"replace", "--in-place", "--no-backup", "GAME.DAT", "two=GAME.DAT.orig"},
                  work.path());
    ASSERT_EQ(run.status, 0) << run.err;
    // The archive, new.bin and the backup of the first run: neither a second backup nor a
    // temporary file may remain.
    EXPECT_EQ(diskListing(work.path()).size(), 3u);
}

// Layouts in which an entry's old space is not simply its own. Whatever the
// layout, new bytes the entry already holds change nothing.
struct OwnBytesLayout {
    std::string title;
    // Each record is given as name, offset and size and need not match the payload, which is what
    // allows entries that overlap or point past the end.
    std::vector<DataRecord> records;
    std::string entry; // the one replaced with its own bytes
};

// gtest finds this by argument-dependent lookup when it prints a parameter; without it a failure
// would show the bytes of the struct. It has to stay in the namespace of the type.
void PrintTo(const OwnBytesLayout& row, std::ostream* out) {
    *out << row.title;
}

class OwnBytes : public testing::TestWithParam<OwnBytesLayout> {};

TEST_P(OwnBytes, GiveAnIdenticalFile) {
    const OwnBytesLayout& row = GetParam();
    TempDir work;
    const std::string input = dataImage(row.records, {}, "0123456789ABCDEFGHIJ");
    writeFile(work / "GAME.DAT", input);
    // The result is used without a check, so a row's entry must be the name of one of its records.
    const auto record = std::find_if(row.records.begin(), row.records.end(),
                                     [&](const DataRecord& r) { return r.name == row.entry; });
    // substr throws when it starts beyond the end, and the row EmptyPastTheEnd has offset 1000 in
    // a much smaller file. Such an entry is empty, so its own bytes are the empty string.
    const std::string own =
        record->offset >= input.size() ? std::string() : input.substr(record->offset, record->size);
    writeFile(work / "own.bin", own);

    const ToolRun run =
        runTool({"replace", "-o", "OUT.DAT", "GAME.DAT", row.entry + "=own.bin"}, work.path());

    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(readFile(work / "OUT.DAT") == input);
}

// The payload lies at 8 to 28, the directory from 28 on.
INSTANTIATE_TEST_SUITE_P(
    Layouts, OwnBytes,
    testing::Values(
        OwnBytesLayout{"EmptyInsideAnotherEntry", {{"big", 8, 16}, {"empty", 12, 0}}, "empty"},
        OwnBytesLayout{"EmptyPastTheEnd", {{"a", 8, 4}, {"empty", 1000, 0}}, "empty"},
        OwnBytesLayout{"SharedByTwoRecords", {{"a", 8, 10}, {"b", 8, 10}}, "b"},
        OwnBytesLayout{"PartlyShared", {{"a", 8, 10}, {"b", 12, 10}}, "a"},
        OwnBytesLayout{"OverTheDirectory", {{"a", 8, 4}, {"dir", 28, 64}}, "dir"}),
    [](const auto& row) { return row.param.title; });

// The kernel makes up /proc/version when it is read and reports its size as 0. A tool that trusted
// the reported size would store an empty entry, so the extracted entry is compared with what
// reading gives.
TEST(Replace, TakesTheBytesReadingGivesNotTheSizeTheSystemSays) {
#ifdef _WIN32
    GTEST_SKIP() << "reads /proc";
#else
    TempDir work;
    writeFile(work / "GAME.DAT", dataFileWithFiles({{"one", "first"}, {"two", "second"}}));
    std::ifstream version("/proc/version", std::ios::binary);
    const std::string expected{std::istreambuf_iterator<char>(version),
                               std::istreambuf_iterator<char>()};
    ASSERT_FALSE(expected.empty());

    ToolRun run =
        runTool({"replace", "-o", "OUT.DAT", "GAME.DAT", "two=/proc/version"}, work.path());
    ASSERT_EQ(run.status, 0) << run.err;
    run = runTool({"extract", "-o", "X", "OUT.DAT", "two"}, work.path());
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(readFile(work / "X/two"), expected);
#endif
}

// Owners and modes are POSIX's: on Windows a new file takes the folder's
// permissions.
#ifndef _WIN32
struct stat statusOf(const fs::path& path) {
    // lstat looks at the name itself and neither follows a link nor opens the file, so it can also
    // be used on a fifo without blocking. After a failed call the status returned is all zeros.
    struct stat status {};
    EXPECT_EQ(::lstat(path.c_str(), &status), 0) << path;
    return status;
}

// The archive's access before, and what the new archive and its backup get.
struct Access {
    std::string title;
    mode_t mode;
    uid_t owner;
    gid_t group;
    bool unprivileged; // replaced by the user nobody
    mode_t newMode;
    uid_t newOwner;
    gid_t newGroup;
};

void PrintTo(const Access& row, std::ostream* out) {
    *out << row.title;
}

class InPlaceAccess : public testing::TestWithParam<Access> {};

TEST_P(InPlaceAccess, NeverLetsMoreUsersIn) {
    const Access& row = GetParam();
    // Only root may give a file to another user, and the rows depend on that.
    if (::geteuid() != 0)
        GTEST_SKIP() << "gives files to other users";
    TempDir work;
    // The tool makes its new files in this folder, and in one row it runs as nobody, who needs
    // write access there.
    fs::permissions(work.path(), fs::perms::all);
    const std::string input = dataFileWithFiles({{"one", "first"}, {"two", "second"}});
    writeFile(work / "GAME.DAT", input);
    writeFile(work / "new.bin", "SECOND");
    ASSERT_EQ(::chown((work / "GAME.DAT").c_str(), row.owner, row.group), 0);
    ASSERT_EQ(::chmod((work / "GAME.DAT").c_str(), row.mode), 0);

    // Set to a known value so that the caller's own mask does not influence the result, and put
    // back after the run. The expected 0606 also needs the tool to set the mode itself: bits
    // merely asked for at creation would come out as 0604 under this mask.
    const mode_t umask = ::umask(022);
    const ToolRun run = runTool({"replace", "--in-place", "GAME.DAT", "two=new.bin"}, work.path(),
                                {.out = {}, .unprivileged = row.unprivileged, .whileRunning = {}});
    ::umask(umask);

    if (run.status == CannotRunUnprivileged)
        GTEST_SKIP() << "the user nobody cannot run the tool from this build folder";
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(readFile(work / "GAME.DAT").substr(8, 11), "firstSECOND");
    // Both files must end with the same access. When nobody runs the tool on root's file, the
    // backup too is expected to belong to nobody, so it is a new file with the old bytes and not
    // the old file renamed, which would still be root's.
    for (const char* name : {"GAME.DAT", "GAME.DAT.orig"}) {
        const struct stat status = statusOf(work / name);
        // The mask drops the file type and keeps the permission bits together with setuid, setgid
        // and sticky.
        EXPECT_EQ(status.st_mode & 07777, row.newMode) << name;
        EXPECT_EQ(status.st_uid, row.newOwner) << name;
        EXPECT_EQ(status.st_gid, row.newGroup) << name;
    }
}

// Used as user and as group. It has to be the user that an unprivileged run switches to, because
// the last row expects files owned by it.
constexpr uid_t Nobody = 65534;
INSTANTIATE_TEST_SUITE_P(
    Rows, InPlaceAccess,
    testing::Values(Access{"PrivateFileOfAnotherUser", 0600, Nobody, Nobody, false, 0600, Nobody,
                           Nobody},
                    Access{"GroupReadable", 0640, 0, Nobody, false, 0640, 0, Nobody},
                    // nobody may not give the file to root nor to root's group:
                    // the group's bits would let in the members of another.
                    Access{"GroupNotKept", 0666, 0, 0, true, 0606, Nobody, Nobody}),
    [](const auto& row) { return row.param.title; });
#endif

TEST(Replace, InPlaceOnASymbolicLinkReplacesItsTargetAndKeepsTheLink) {
#ifdef _WIN32
    GTEST_SKIP() << "symbolic links need a privilege on Windows";
#else
    TempDir work;
    const std::string input = dataFileWithFiles({{"one", "first"}, {"two", "second"}});
    // The link's target is relative and is resolved from the folder that holds the link. The
    // rename must happen in "real": done at the link's own path, it would replace the link and
    // leave the target old.
    fs::create_directory(work / "real");
    writeFile(work / "real/GAME.DAT", input);
    fs::create_symlink("real/GAME.DAT", work / "GAME.DAT");
    writeFile(work / "new.bin", "SECOND");

    const ToolRun run = runTool({"replace", "--in-place", "GAME.DAT", "two=new.bin"}, work.path());

    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(fs::read_symlink(work / "GAME.DAT"), "real/GAME.DAT");
    EXPECT_EQ(readFile(work / "real/GAME.DAT").substr(8, 11), "firstSECOND");
    EXPECT_TRUE(readFile(work / "real/GAME.DAT.orig") == input);
    // The backup belongs beside the target, not beside the link. symlink_status does not follow
    // links, so even a dangling link of that name would count as existing.
    EXPECT_FALSE(fs::exists(fs::symlink_status(work / "GAME.DAT.orig")));
#endif
}

#if !defined(_WIN32) && !defined(__SANITIZE_ADDRESS__)
// What strace saw of the calls that publish a file, the descriptors they
// name replaced by what they are: "new" (the first file made without a name
// or with a hidden one), "backup" (the second) and "folder".
Lines publishingCalls(const std::string& log) {
    // Maps a descriptor, as the text strace prints for it, to its role. A number that is used
    // again takes its latest role. The first file is "new" only if exactly one entry, the
    // folder's, is in the map by then, so the folder must have been opened before it.
    std::map<std::string, std::string> roles;
    Lines calls;
    std::istringstream lines(log);
    for (std::string line; std::getline(lines, line);) {
        // The result follows the last " = ", so an openat line ending in " = 5" gives "5". A line
        // without a result, such as the one strace writes at exit, gives an empty string.
        const std::size_t result = line.rfind(" = ");
        const std::string fd = result == std::string::npos ? "" : line.substr(result + 3);
        if (line.starts_with("openat(") && line.find("O_DIRECTORY") != std::string::npos)
            roles[fd] = "folder";
        else if (line.starts_with("openat(") && (line.find("O_TMPFILE") != std::string::npos ||
                                                 line.find("O_EXCL") != std::string::npos))
            roles[fd] = roles.size() == 1 ? "new" : "backup";
        else if (line.starts_with("fsync(")) {
            // Takes what is between the parentheses, "5" from fsync(5). A descriptor without a
            // role stays a number in the list, which makes the comparison fail visibly. Lines of
            // fdatasync match no branch and are left out.
            const std::string of = line.substr(6, line.find(')') - 6);
            calls.push_back("fsync " + (roles.contains(of) ? roles[of] : of));
        } else if (line.starts_with("rename"))
            calls.push_back("rename to " + line.substr(line.rfind(", \"") + 3,
                                                       line.find('"', line.rfind(", \"") + 3) -
                                                           line.rfind(", \"") - 3));
    }
    return calls;
}
#endif

// The order matters if the machine stops halfway. Flushing the contents first means the name never
// leads to an archive whose bytes are not yet on disk, and flushing the folder last makes the
// rename itself lasting. The backup must be on disk before the rename takes away the old archive.
TEST(Replace, FlushesTheNewArchiveBeforeItsRenameAndTheFolderAfter) {
#if defined(_WIN32)
    GTEST_SKIP() << "traces system calls with strace";
#elif defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "LeakSanitizer cannot run under strace's ptrace";
#else
    if (!fs::exists("/usr/bin/strace"))
        GTEST_SKIP() << "needs strace";
    TempDir work;
    writeFile(work / "GAME.DAT", dataFileWithFiles({{"one", "first"}, {"two", "second"}}));
    writeFile(work / "new.bin", "SECOND");
    const fs::path log = work / "calls";

    // The log is written into the work folder and read after the run. Calls that make links are
    // not traced, so how the backup gets its name does not appear in the list, unless it were by a
    // rename.
    const ToolRun run =
        runTool({"replace", "--in-place", "GAME.DAT", "two=new.bin"}, work.path(),
                {.out = {},
                 .runUnder = {"/usr/bin/strace", "-o", log.string(), "-e",
                              "trace=openat,fsync,fdatasync,rename,renameat,renameat2"},
                 .whileRunning = {}});

    if (run.status != 0 && run.err.find("PTRACE") != std::string::npos)
        GTEST_SKIP() << "strace may not trace here: " << run.err;
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(publishingCalls(readFile(log)),
              (Lines{"fsync new", "fsync backup", "rename to GAME.DAT", "fsync folder"}));
#endif
}

#ifndef _WIN32
// Something that is not a regular file, where the output is to go.
struct SpecialFile {
    std::string title;
    // Gets the path to create. A false result skips the test, as making a device node usually
    // needs root.
    std::function<bool(const fs::path& path)> make; // false: cannot here
};

void PrintTo(const SpecialFile& row, std::ostream* out) {
    *out << row.title;
}

class OutputOverSpecialFile : public testing::TestWithParam<SpecialFile> {};

// A rename would put the archive where the device was: as root, over the
// system's /dev/null.
TEST_P(OutputOverSpecialFile, IsRefused) {
    const SpecialFile& row = GetParam();
    TempDir work;
    writeFile(work / "GAME.DAT", dataFileWithFiles({{"one", "first"}}));
    writeFile(work / "new.bin", "FIRST");
    if (!row.make(work / "OUT"))
        GTEST_SKIP() << "cannot make one here";
    // Inode and mode are compared later: a replaced file would have another inode even if it were
    // again of the same type.
    const struct stat before = statusOf(work / "OUT");

    const ToolRun run = runTool({"replace", "-o", "OUT", "GAME.DAT", "one=new.bin"}, work.path());

    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err,
              "tarnvik-cli: Cannot create file OUT: Not a regular file; nothing written\n");
    const struct stat after = statusOf(work / "OUT");
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_mode, before.st_mode);
    // The archive, new.bin and the special file itself, so no temporary file was left behind.
    EXPECT_EQ(diskListing(work.path()).size(), 3u);
}

INSTANTIATE_TEST_SUITE_P(Rows, OutputOverSpecialFile,
                         testing::Values(SpecialFile{"Fifo",
                                                     [](const fs::path& path) {
                                                         return ::mkfifo(path.c_str(), 0644) == 0;
                                                     }},
                                         // The null device's own numbers, as /dev/null has them.
                                         SpecialFile{"CharacterDevice",
                                                     [](const fs::path& path) {
                                                         return ::mknod(path.c_str(),
                                                                        S_IFCHR | 0666,
                                                                        makedev(1, 3)) == 0;
                                                     }}),
                         [](const auto& row) { return row.param.title; });
#endif

// A run that must refuse: the archive stays as it was and nothing else is
// left in the folder.
struct Refusal {
    std::string title;
    // May be empty, for rows that need no more than the files the test itself makes.
    std::function<void(const fs::path& work)> prepare;
    Lines args;
    ToolProcess process;
    int status;
    std::string err;
};

void PrintTo(const Refusal& row, std::ostream* out) {
    *out << row.title;
}

// The folder as diskListing shows it, but a file too large to read in a test
// (the sparse archive of 4 GiB) by its length and modification time.
Lines folderState(const fs::path& root) {
    Lines lines;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        const std::string path = entry.path().lexically_relative(root).generic_string();
        // The limit is 16 MiB. Anything that is neither a regular file nor a folder is also listed
        // with a slash and not opened, so a fifo in the folder cannot block the test.
        if (entry.is_regular_file() && entry.file_size() > (1u << 24))
            lines.push_back(path + " (" + std::to_string(entry.file_size()) + " bytes, modified " +
                            std::to_string(entry.last_write_time().time_since_epoch().count()) +
                            ")");
        else if (entry.is_regular_file())
            lines.push_back(path + "=" + readFile(entry.path()));
        else
            lines.push_back(path + "/");
    }
    // The order in which a directory iterator gives its entries is unspecified, and the two states
    // are compared line by line.
    std::sort(lines.begin(), lines.end());
    return lines;
}

class ReplaceRefusal : public testing::TestWithParam<Refusal> {};

// Builds the same files for each row, lets the row add or spoil something, and records the folder
// only then, so that what prepare made counts as the state to be kept.
TEST_P(ReplaceRefusal, WritesNothing) {
    const Refusal& row = GetParam();
#ifdef _WIN32
    if (row.process.fileSizeLimit != 0 || row.process.unprivileged)
        GTEST_SKIP() << "needs a file-size limit or another user, which Windows does not set "
                        "per process";
#endif
    TempDir work;
    // Everyone may read here and only the owner may write (0755), so a tool running as nobody can
    // open its input but not create files beside it.
    fs::permissions(work.path(),
                    fs::perms::all & ~fs::perms::group_write & ~fs::perms::others_write);
    // The second b.bin makes that path ambiguous, which is why rows that are about something else
    // address b.bin#1.
    writeFile(
        work / "BUNDLE.000",
        bundleWithFiles({{"\\data\\a.txt", "hello"}, {"\\b.bin", "xyz"}, {"\\b.bin", "again"}}));
    // The sizes go with the limit of 150000 bytes in the rows DiskFull: the archive of about
    // 100000 bytes fits under it, but with the 200000 bytes of new.bin appended it does not. The
    // write therefore fails halfway and not at the start.
    writeFile(work / "BIG.DAT",
              dataFileWithFiles({{"small", "abc"}, {"big", std::string(100000, 'b')}}));
    writeFile(work / "new.bin", std::string(200000, 'n'));
    fs::permissions(work / "new.bin", fs::perms::all);
    if (row.prepare)
        row.prepare(work.path());
    const Lines before = folderState(work.path());

    const ToolRun run = runTool(row.args, work.path(), row.process);

    if (run.status == CannotRunUnprivileged)
        GTEST_SKIP() << "the user nobody cannot run the tool from this build folder";
    EXPECT_EQ(run.status, row.status);
    EXPECT_EQ(run.err, row.err);
    EXPECT_EQ(folderState(work.path()), before);
}

// Mode 0555. Root is not held back by permission bits, so a row that relies on this also has to
// run unprivileged.
constexpr fs::perms ReadOnlyFolder = fs::perms::owner_read | fs::perms::owner_exec |
                                     fs::perms::group_read | fs::perms::group_exec |
                                     fs::perms::others_read | fs::perms::others_exec;

INSTANTIATE_TEST_SUITE_P(
    Rows, ReplaceRefusal,
    testing::Values(
        Refusal{"Folder",
                {},
                {"replace", "-o", "OUT", "BUNDLE.000", "data=new.bin"},
                {},
                1,
                "tarnvik-cli: data: is a folder\n"},
        Refusal{"NoMatch",
                {},
                {"replace", "-o", "OUT", "BUNDLE.000", "c.bin=new.bin"},
                {},
                1,
                "tarnvik-cli: c.bin: not in the archive\n"},
        Refusal{"AmbiguousWithoutNumber",
                {},
                {"replace", "-o", "OUT", "BUNDLE.000", "b.bin=new.bin"},
                {},
                1,
                "tarnvik-cli: b.bin: names 2 entries; give b.bin#1 to b.bin#2 for one of its "
                "files\n"},
        Refusal{"NumberBeyondTheEntries",
                {},
                {"replace", "-o", "OUT", "BUNDLE.000", "b.bin#3=new.bin"},
                {},
                1,
                "tarnvik-cli: b.bin#3: the path names 2 file(s)\n"},
        Refusal{
            "SameEntryTwice",
            {},
            {"replace", "-o", "OUT", "BUNDLE.000", "data/a.txt=new.bin", "./data/a.txt=new.bin"},
            {},
            1,
            "tarnvik-cli: data/a.txt: is named twice\n"},
        Refusal{"IncompleteDirectory",
                [](const fs::path& work) {
                    // The header announces two records while the image holds one, which gives the
                    // "1 of 2" of the message.
                    writeFile(work / "SHORT.000",
                              bundleImage({{"\\a.txt", 1, 0}}, 0, std::uint16_t{2}));
                },
                {"replace", "--kind", "bundle", "-o", "OUT", "SHORT.000", "a.txt=new.bin"},
                {},
                1,
                "tarnvik-cli: the directory ends early: 1 of 2 records read; nothing written\n"},
        // A sparse archive ending at 4 GiB: new bytes appended there would lie
        // beyond what a 32-bit offset reaches.
        Refusal{"BeyondFourGiB",
                [](const fs::path& work) {
                    writeFile(work / "HUGE.DAT", dataFileWithFiles({{"small", "abc"}}));
                    // The number must be 64 bits wide before the shift. The file ends at
                    // 4294967296, one more than the largest 32-bit offset, and new.bin is longer
                    // than the three bytes of "small", so it would have to be appended there.
                    fs::resize_file(work / "HUGE.DAT", std::uint64_t{1} << 32);
                },
                {"replace", "-o", "OUT", "HUGE.DAT", "small=new.bin"},
                {},
                1,
                "tarnvik-cli: the new bytes would end beyond 4 GiB, where the archive's 32-bit "
                "offsets cannot reach\n"},
        // A sparse file the system tells the size of at once, which reading
        // through would take seconds.
        Refusal{"NewBytesOfFiveGiB",
                [](const fs::path& work) {
                    writeFile(work / "huge.bin", "");
                    // 5 GiB is a telling size: cut down to 32 bits it would look like 1 GiB and
                    // seem to fit.
                    fs::resize_file(work / "huge.bin", std::uint64_t{5} << 30);
                },
                {"replace", "-o", "OUT", "BUNDLE.000", "b.bin#1=huge.bin"},
                {},
                1,
                "tarnvik-cli: huge.bin: is 4 GiB or larger, more than an entry's 32-bit size "
                "can hold\n"},
        Refusal{"MissingFile",
                {},
                {"replace", "-o", "OUT", "BUNDLE.000", "b.bin#1=none.bin"},
                {},
                1,
                "tarnvik-cli: Cannot open file none.bin: No such file or directory; nothing "
                "written\n"},
        Refusal{"OutputFolderNotWritable",
                [](const fs::path& work) {
                    // The folder has to exist before its write permission is taken away, and the
                    // test runs the tool as nobody, who is refused there.
                    fs::create_directory(work / "locked");
                    fs::permissions(work / "locked", ReadOnlyFolder);
                },
                {"replace", "-o", "locked/OUT", "BUNDLE.000", "b.bin#1=new.bin"},
                {.out = {}, .fileSizeLimit = 0, .unprivileged = true, .whileRunning = {}},
                1,
                "tarnvik-cli: Cannot create file locked/OUT: Permission denied; nothing "
                "written\n"},
        Refusal{"DiskFull",
                {},
                {"replace", "-o", "OUT", "BIG.DAT", "small=new.bin"},
                {.out = {}, .fileSizeLimit = 150000, .unprivileged = false, .whileRunning = {}},
                1,
                "tarnvik-cli: Stream write error: File too large; nothing written\n"},
        Refusal{"OutputIsTheArchive",
                {},
                {"replace", "-o", "./BUNDLE.000", "BUNDLE.000", "b.bin#1=new.bin"},
                {},
                1,
                "tarnvik-cli: ./BUNDLE.000: is the archive itself; use --in-place\n"},
        Refusal{"OutputNamesAFolder",
                {},
                {"replace", "-o", "out/", "BUNDLE.000", "b.bin#1=new.bin"},
                {},
                1,
                "tarnvik-cli: Cannot create file out/: Is a directory; nothing written\n"},
        Refusal{"FoldersMadeForAFailedOutput",
                {},
                {"replace", "-o", "made/deeper/OUT", "BIG.DAT", "small=new.bin"},
                {.out = {}, .fileSizeLimit = 150000, .unprivileged = false, .whileRunning = {}},
                1,
                "tarnvik-cli: Stream write error: File too large; nothing written\n"},
        Refusal{"ArchiveWithAnotherName",
                [](const fs::path& work) {
                    // A rename in place would change only the name BUNDLE.000, and OTHER.000 would
                    // go on leading to the old bytes.
                    fs::create_hard_link(work / "BUNDLE.000", work / "OTHER.000");
                },
                {"replace", "--in-place", "BUNDLE.000", "b.bin#1=new.bin"},
                {},
                1,
                "tarnvik-cli: BUNDLE.000: has 2 names (hard links), which would keep the old "
                "archive; write the new one with -o OUT instead\n"},
        Refusal{"BackupExists",
                [](const fs::path& work) { writeFile(work / "BUNDLE.000.orig", "older"); },
                {"replace", "--in-place", "BUNDLE.000", "b.bin#1=new.bin"},
                {},
                1,
                "tarnvik-cli: Cannot create file BUNDLE.000.orig: File exists; nothing "
                "written\n"}),
    [](const auto& row) { return row.param.title; });

// The folder X is BUNDLE.000 extracted (data/a.txt, b.bin, b~2.bin), with
// one thing in it that cannot go back.
void extracted(const fs::path& work) {
    // The contents match what the test writes into BUNDLE.000, except b~2.bin, which stands for
    // the second b.bin and has been edited. So there is a real change to write, and a refusal has
    // to come before any of it reaches the disk.
    fs::create_directories(work / "X/data");
    writeFile(work / "X/data/a.txt", "hello");
    writeFile(work / "X/b.bin", "xyz");
    writeFile(work / "X/b~2.bin", "again, edited");
}

// The same test as above with the new bytes taken from a folder. The last rows are misuse of the
// command line and expect status 2 and the hint about --help.
INSTANTIATE_TEST_SUITE_P(
    FromFolder, ReplaceRefusal,
    testing::Values(
        Refusal{"FolderWhereAFileIs",
                [](const fs::path& work) {
                    extracted(work);
                    fs::remove(work / "X/b.bin");
                    fs::create_directory(work / "X/b.bin");
                },
                {"replace", "--in-place", "BUNDLE.000", "--from", "X"},
                {},
                1,
                "tarnvik-cli: X/b.bin: is a folder where the archive has a file\n"},
        Refusal{"FileWhereAFolderIs",
                [](const fs::path& work) {
                    extracted(work);
                    fs::remove_all(work / "X/data");
                    writeFile(work / "X/data", "not a folder");
                },
                {"replace", "-o", "OUT", "BUNDLE.000", "--from", "X/"},
                {},
                1,
                "tarnvik-cli: X/data: is a file where the archive has a folder\n"},
        Refusal{"UnreadableFile",
                [](const fs::path& work) {
                    extracted(work);
                    // Without any permission bits the file can still be read by root, so the row
                    // runs the tool as nobody.
                    fs::permissions(work / "X/b~2.bin", fs::perms::none);
                },
                {"replace", "-o", "OUT", "BUNDLE.000", "--from", "X"},
                {.out = {}, .fileSizeLimit = 0, .unprivileged = true, .whileRunning = {}},
                1,
                "tarnvik-cli: Cannot open file X/b~2.bin: Permission denied; nothing written\n"},
        Refusal{"FileOfFiveGiB",
                [](const fs::path& work) {
                    extracted(work);
                    fs::resize_file(work / "X/b~2.bin", std::uint64_t{5} << 30);
                },
                {"replace", "-o", "OUT", "BUNDLE.000", "--from", "X"},
                {},
                1,
                "tarnvik-cli: X/b~2.bin: is 4 GiB or larger, more than an entry's 32-bit size "
                "can hold\n"},
        Refusal{"DiskFull",
                [](const fs::path& work) {
                    // This row uses BIG.DAT and so builds its own folder. "small" is unchanged,
                    // while "big" grows from 100000 to 200000 bytes, no longer fits its old space
                    // and runs into the limit of 150000.
                    fs::create_directory(work / "X");
                    writeFile(work / "X/small", "abc");
                    writeFile(work / "X/big", std::string(200000, 'B'));
                },
                {"replace", "-o", "OUT", "BIG.DAT", "--from", "X"},
                {.out = {}, .fileSizeLimit = 150000, .unprivileged = false, .whileRunning = {}},
                1,
                "tarnvik-cli: Stream write error: File too large; nothing written\n"},
        Refusal{"FromWithPaths",
                [](const fs::path& work) { extracted(work); },
                {"replace", "-o", "OUT", "BUNDLE.000", "--from", "X", "b.bin=new.bin"},
                {},
                2,
                "tarnvik-cli: replace --from takes ARCHIVE alone, not 'b.bin=new.bin'\n"
                "Try 'tarnvik-cli --help' for more information.\n"},
        Refusal{"DryRunWithoutFrom",
                {},
                {"replace", "-o", "OUT", "BUNDLE.000", "--dry-run", "b.bin#1=new.bin"},
                {},
                2,
                "tarnvik-cli: --dry-run goes with --from\n"
                "Try 'tarnvik-cli --help' for more information.\n"},
        Refusal{"NowhereToWrite",
                [](const fs::path& work) { extracted(work); },
                {"replace", "BUNDLE.000", "--from", "X"},
                {},
                2,
                "tarnvik-cli: replace needs -o OUT, --in-place or --dry-run\n"
                "Try 'tarnvik-cli --help' for more information.\n"}),
    [](const auto& row) { return row.param.title; });

#ifndef _WIN32
// Apart from the wording of the system's messages, these rows need symbolic links and fifos, so
// they are built only where those can be made freely.
INSTANTIATE_TEST_SUITE_P(
    FromFolderPosix, ReplaceRefusal,
    testing::Values(
        // The system's reasons as POSIX words them.
        Refusal{"MissingFolder",
                {},
                {"replace", "-o", "OUT", "BUNDLE.000", "--from", "X"},
                {},
                1,
                "tarnvik-cli: Cannot open file X: No such file or directory; nothing written\n"},
        Refusal{"FolderIsAFile",
                [](const fs::path& work) { writeFile(work / "X", "a file"); },
                {"replace", "--in-place", "BUNDLE.000", "--from", "X"},
                {},
                1,
                "tarnvik-cli: Cannot open file X: Not a directory; nothing written\n"},
        Refusal{"LinkWhereAFileIs",
                [](const fs::path& work) {
                    extracted(work);
                    fs::remove(work / "X/b.bin");
                    // The target is relative to X and leads to the new.bin of the test, which
                    // exists and can be read. So it is the link itself that is refused, not a
                    // missing file behind it.
                    fs::create_symlink("../new.bin", work / "X/b.bin");
                },
                {"replace", "-o", "OUT", "BUNDLE.000", "--from", "X"},
                {},
                1,
                "tarnvik-cli: X/b.bin: is a symbolic link where the archive has a file; links "
                "are not followed\n"},
        Refusal{"LinkWhereAFolderIs",
                [](const fs::path& work) {
                    extracted(work);
                    // The real folder is moved out and linked back, so the path X/data/a.txt still
                    // works through the link with the right contents. Only a check of the link
                    // itself can tell the difference.
                    fs::rename(work / "X/data", work / "elsewhere");
                    fs::create_directory_symlink("../elsewhere", work / "X/data");
                },
                {"replace", "-o", "OUT", "BUNDLE.000", "--from", "X"},
                {},
                1,
                "tarnvik-cli: X/data: is a symbolic link where the archive has a folder; links "
                "are not followed\n"},
        // A fifo would block the first read of it for good.
        Refusal{"FifoWhereAFileIs",
                [](const fs::path& work) {
                    extracted(work);
                    fs::remove(work / "X/b.bin");
                    // ASSERT is allowed here because the lambda returns nothing. On failure it
                    // leaves the lambda only, and the test goes on with the failure recorded.
                    ASSERT_EQ(::mkfifo((work / "X/b.bin").c_str(), 0644), 0);
                },
                {"replace", "-o", "OUT", "BUNDLE.000", "--from", "X"},
                {},
                1,
                "tarnvik-cli: Cannot open file X/b.bin: Not a regular file; nothing written\n"}),
    [](const auto& row) { return row.param.title; });
#endif

} // namespace
