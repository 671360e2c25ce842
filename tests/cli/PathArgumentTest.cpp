#include "cli/PathArgument.h"

#include "cli/CommandLine.h"

#include <gtest/gtest.h>

using namespace tarnvik::cli;

namespace {

// A PATH argument and the names the lookup gets, joined with "|" so that a
// row reads at a glance, or the start of the usage error.
struct PathForm {
    std::string argument;
    std::string lookup;
    std::string error = {};
};

void PrintTo(const PathForm& row, std::ostream* out) {
    *out << row.argument;
}

std::string joined(const tarnvik::EntryPath& path) {
    std::string text;
    for (std::size_t i = 0; i < path.size(); ++i)
        text += (i == 0 ? "" : "|") + path[i];
    return text;
}

class PathArgument : public testing::TestWithParam<PathForm> {};

TEST_P(PathArgument, ReadsAsTheListingShowsPaths) {
    const PathForm& row = GetParam();
    try {
        const tarnvik::EntryPath path = readPathArgument(row.argument);
        EXPECT_EQ(joined(path), row.lookup);
        EXPECT_EQ(row.error, "") << "accepted";
        // What messages show of a path reads back to it.
        EXPECT_EQ(readPathArgument(writePathArgument(path)), path);
    } catch (const UsageError& error) {
        EXPECT_TRUE(!row.error.empty() && std::string(error.what()).starts_with(row.error))
            << error.what();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Rows, PathArgument,
    testing::Values(
        PathForm{"data/levels/l01.dat", "data|levels|l01.dat"},
        PathForm{"data/levels/", "data|levels"}, PathForm{"./data", "data"},
        PathForm{"/data", "data"}, PathForm{"././data", "data"},
        PathForm{"data//levels///l01.dat", "data|levels|l01.dat"}, PathForm{".//data/", "data"},
        // Only a leading "." is the current folder; further on it is a name.
        PathForm{"data/./x", "data|.|x"}, PathForm{"data/..", "data|.."},
        PathForm{".hidden/x", ".hidden|x"},
        // Escapes as the listing writes them: "\x2F" is a "/" inside a name,
        // "\xNN" the Windows-1252 byte NN in either case, "\\" a backslash.
        PathForm{"a\\x2Fb/c", "a/b|c"}, PathForm{"a\\\\b", "a\\b"},
        PathForm{"tab\\x09\\x1b", "tab\t\x1B"}, PathForm{"\\x80\\x81\\xe9", "\u20AC\u0081\u00E9"},
        PathForm{"\\\\\\\\/\\\\", "\\\\|\\"}, PathForm{"x\\x2F/", "x/"},
        PathForm{"caf\u00E9", "caf\u00E9"}, PathForm{"\\x2F\\x2Fa\\x2F", "//a/"},
        PathForm{"\\x2E/.", ".|."}, PathForm{"\\x2E\\x2E", ".."},
        PathForm{"", "", "PATH '' names no entry"}, PathForm{"/", "", "PATH '/' names no entry"},
        PathForm{"./", "", "PATH './' names no entry"},
        PathForm{"a\\b", "", "PATH 'a\\b': a \"\\\" in a name is written"},
        PathForm{"a\\", "", "PATH 'a\\': a \"\\\""}, PathForm{"a\\x2", "", "PATH 'a\\x2': a"},
        PathForm{"a\\x2g", "", "PATH 'a\\x2g': a"}, PathForm{"a\\x-1", "", "PATH 'a\\x-1': a"},
        PathForm{"\\[3]/x", "", "PATH '\\[3]/x' is a listing's shortened path"},
        PathForm{"a\\\n", "", "PATH 'a\\\\x0A': a"},
        // "#N" ends a path; a "#" inside a name is written as list writes it.
        PathForm{"a\\x23b/\\x23", "a#b|#"}, PathForm{"a#b", "", "PATH 'a#b': a \"#\" in a name"}),
    [](const auto& row) { return "Row" + std::to_string(row.index); });

} // namespace
