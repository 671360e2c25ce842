/*
 * Runs the command line tool on an archive whose paths are easy to confuse, and checks that list,
 * diff, extract and replace agree on how one file is named. Each row of the table is a command
 * line with the status and output it must give. One parameterized test writes the same inputs into
 * a fresh folder for each row and runs the command there. A row may then have a second command run
 * or the extracted folder read, to see what was written.
 */
#include "DiskListing.h"
#include "RunTool.h"
#include "fixture/ArchiveImages.h"
#include "fixture/TempDir.h"

#include <gtest/gtest.h>

using namespace tarnvik::cli::test;
using namespace tarnvik::fixture;

namespace {

// Two files x, a file really named x#2 and a folder d# holding an x: "#N"
// numbers the files of one path, so a "#" inside a name is written \x23
// wherever a path is printed or read.
std::string hashNames(std::string_view payload) {
    // The payload starts at offset 8, so "onetwothree" puts one at 8, two at 11 and three at 14.
    // The last x lies inside d# and points at the same bytes as the first x, so a listing counts
    // them twice: 3 + 3 + 5 + 3 = 14 bytes.
    return dataImage({{"x", 8, 3}, {"x", 11, 3}, {"x#2", 14, 5}, {"d#", 0, 0, 64}, {"x", 8, 3}}, {},
                     payload);
}

struct Use {
    std::string title;
    std::vector<std::string> args;
    // The exit status. In the rows below, diff gives 1 when it finds a difference, and extract and
    // replace give 1 when they refuse a path.
    int status;
    std::string out;
    std::string err;
    // Run after the command, e.g. to see what a replace wrote.
    std::vector<std::string> check = {};
    // Compared only when check holds a command.
    std::string checkOut = {};
    // What an extraction wrote.
    std::vector<std::string> dir = {};
};

// GoogleTest finds this by the argument type and prints the title for a failing row, instead of
// the bytes of the struct.
void PrintTo(const Use& row, std::ostream* out) {
    *out << row.title;
}

class NumberedPath : public testing::TestWithParam<Use> {};

TEST_P(NumberedPath, NamesOneFileWhereverItIsPrintedOrRead) {
    const Use& row = GetParam();
    TempDir work;
    writeFile(work / "D.DAT", hashNames("onetwothree"));
    // Only the second x and the file x#2 differ from D.DAT. Both entries at offset 8 still hold
    // "one", so a diff must leave out x and d#/x.
    writeFile(work / "E.DAT", hashNames("oneTWOTHREE"));
    writeFile(work / "new.bin", "new");

    const ToolRun run = runTool(row.args, work.path());

    EXPECT_EQ(run.status, row.status);
    EXPECT_EQ(run.out, row.out);
    EXPECT_EQ(run.err, row.err);
    // The status is not compared, as a diff that finds the expected change ends with 1; an error
    // would show on stderr.
    if (!row.check.empty()) {
        const ToolRun check = runTool(row.check, work.path());
        EXPECT_EQ(check.out, row.checkOut);
        EXPECT_EQ(check.err, "");
    }
    if (!row.dir.empty()) {
        EXPECT_EQ(diskListing(work / "DIR"), row.dir);
    }
}

// The literal "x\\x232" is the text x\x232: the escape takes the two digits 23, and the 2 after
// them belongs to the name, so it means the file named x#2, which holds three. A plain x#2 is the
// second x, which holds two. Putting the 3 bytes of new.bin there thus reports size 5 -> 3 for the
// first and the same size for the second. Titles become part of the test names, so they must be
// unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Rows, NumberedPath,
    testing::Values(
        Use{"ListEscapesTheHash",
            {"list", "D.DAT"},
            0,
            "      Size    Offset  Path\n"
            "         3  00000008  x\n"
            "         3  0000000B  x\n"
            "         5  0000000E  x\\x232\n"
            "                      d\\x23/\n"
            "         3  00000008  d\\x23/x\n"
            "4 files, 1 folder, 14 bytes\n",
            ""},
        // Each object is one entry: JSON needs no number and keeps the name.
        Use{"JsonKeepsTheName",
            {"list", "--json", "D.DAT"},
            0,
            "{\"depth\":1,\"name\":\"x\",\"kind\":\"file\",\"size\":3,\"offset\":8}\n"
            "{\"depth\":1,\"name\":\"x\",\"kind\":\"file\",\"size\":3,\"offset\":11}\n"
            "{\"depth\":1,\"name\":\"x#2\",\"kind\":\"file\",\"size\":5,\"offset\":14}\n"
            "{\"depth\":1,\"name\":\"d#\",\"kind\":\"folder\"}\n"
            "{\"depth\":2,\"name\":\"x\",\"kind\":\"file\",\"size\":3,\"offset\":8}\n",
            ""},
        Use{"DiffOfAFileWithItselfIsEmpty", {"diff", "D.DAT", "D.DAT"}, 0, "", ""},
        Use{"DiffTellsTheSecondXFromTheNameXHash2",
            {"diff", "D.DAT", "E.DAT"},
            1,
            "changed      x#2  (same size, other SHA-256)\n"
            "changed      x\\x232  (same size, other SHA-256)\n",
            ""},
        // A JSON string holds the path as the table prints it.
        Use{"DiffJsonHoldsThePrintedPath",
            {"diff", "--json", "D.DAT", "E.DAT"},
            1,
            "{\"change\":\"changed\",\"path\":\"x#2\",\"old_size\":3,\"new_size\":3,"
            "\"old_sha256\":\"3fc4ccfe745870e2c0d99f71f30ff0656c8dedd41cc1d7d3d376b0dbe685e2f3\","
            "\"new_sha256\":\"a1a8a8cbbed4eb53ae62ee4fb0787504087232c29aa4d817757d06b68d0501ca\"}\n"
            "{\"change\":\"changed\",\"path\":\"x\\\\x232\",\"old_size\":5,\"new_size\":5,"
            "\"old_sha256\":\"8b5b9db0c13db24256c829aa364aa90c6d2eba318b9232a4ab9313b954d3555f\","
            "\"new_sha256\":\"1d79bf60835eb5cd16cdef124413a7552857e09ff50f62c40eb09ddc55d25829\"}"
            "\n",
            ""},
        Use{"ExtractNamesTheSecondXByItsNumber",
            {"extract", "-o", "DIR", "D.DAT"},
            0,
            "",
            "tarnvik-cli: x#2: written as DIR/x~2\n",
            {},
            "",
            {"d#/", "d#/x=one", "x#2=three", "x=one", "x~2=two"}},
        Use{"ExtractReadsTheEscapedHash",
            {"extract", "-o", "DIR", "D.DAT", "x\\x232", "d\\x23"},
            0,
            "",
            "",
            {},
            "",
            {"d#/", "d#/x=one", "x#2=three"}},
        // The name it gets does not depend on what else is taken.
        Use{"ExtractTakesTheSecondXAlone",
            {"extract", "-o", "DIR", "D.DAT", "x#2"},
            0,
            "",
            "tarnvik-cli: x#2: written as DIR/x~2\n",
            {},
            "",
            {"x~2=two"}},
        Use{"ExtractReportsANumberPastTheFiles",
            {"extract", "-o", "DIR", "D.DAT", "x#3", "d\\x23/x#2"},
            1,
            "",
            "tarnvik-cli: x#3: not in the archive\n"
            "tarnvik-cli: d\\x23/x#2: not in the archive\n"},
        Use{"ExtractReportsAnEscapedPathAsGiven",
            {"extract", "-o", "DIR", "D.DAT", "x\\x233"},
            1,
            "",
            "tarnvik-cli: x\\x233: not in the archive\n"},
        Use{"ReplaceTheFileNamedXHash2",
            {"replace", "-o", "OUT.DAT", "D.DAT", "x\\x232=new.bin"},
            0,
            "",
            "",
            {"diff", "D.DAT", "OUT.DAT"},
            "changed      x\\x232  (size 5 -> 3)\n"},
        Use{"ReplaceTheSecondX",
            {"replace", "-o", "OUT.DAT", "D.DAT", "x#2=new.bin"},
            0,
            "",
            "",
            {"diff", "D.DAT", "OUT.DAT"},
            "changed      x#2  (same size, other SHA-256)\n"},
        Use{"ReplaceAsksWhichX",
            {"replace", "-o", "OUT.DAT", "D.DAT", "x=new.bin"},
            1,
            "",
            "tarnvik-cli: x: names 2 entries; give x#1 to x#2 for one of its files\n"},
        Use{"ReplaceMessagesEscapeTheHash",
            {"replace", "-o", "OUT.DAT", "D.DAT", "d\\x23=new.bin"},
            1,
            "",
            "tarnvik-cli: d\\x23: is a folder\n"}),
    [](const auto& row) { return row.param.title; });

} // namespace
