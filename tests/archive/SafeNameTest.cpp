/*
 * Checks how names from an archive become names a file system accepts. A stored name is turned
 * into UTF-8, escaped by the rules of the platform and shortened if it is too long; a suffix then
 * tells apart siblings that would end up with the same name. The expected values are exact, so a
 * change to the escapes, the tag or the numbering shows up here as a failure.
 */
#include "archive/SafeName.h"

#include <gtest/gtest.h>
#include <set>
#include <tuple>

using namespace tarnvik;

namespace {

TEST(SafeFileName, KeepsPlainNamesAndMapsTheOnesThatAreNoFileName) {
    // A percent sign is escaped only when something else in the name is: "100%" stays, while
    // "a/100%" gives "a%2F100%25". A name that already looks escaped is therefore not
    // distinguished here from one that was; SiblingNames has to settle such a clash.
    const std::vector<std::pair<std::string, std::string>> rows = {
        {"l01.dat", "l01.dat"},
        {"...", "..."},
        {".hidden", ".hidden"},
        {"100%", "100%"},
        {"caf\xE9 \x80", "caf\u00E9 \u20AC"},
        {std::string("\x81\x8D\x8F\x90\x9D"), "\u0081\u008D\u008F\u0090\u009D"},
        {"line\nbreak", "line\nbreak"},
        {"", "%EMPTY"},
        {".", "%2E"},
        {"..", "%2E%2E"},
        {"/etc/passwd", "%2Fetc%2Fpasswd"},
        {"..\\..\\evil", "..%5C..%5Cevil"},
        {"a/100%", "a%2F100%25"},
        {std::string("nul\0byte", 8), "nul%00byte"},
        {"\xE9/", "\u00E9%2F"},
    };
    for (const auto& [name, safe] : rows) {
        EXPECT_EQ(safeFileName(name, NameRules::Posix), safe) << name;
        EXPECT_EQ(safe.find('/'), std::string::npos);
    }
}

// What Windows refuses or takes for another name is escaped as well.
TEST(SafeFileName, UnderWindowsRulesEscapesWhatWindowsRefusesOrReadsOtherwise) {
    // A device name has its first letter escaped, with or without an extension, but COM0, COM10
    // and CONSOLE are not devices and stay. Of trailing dots and spaces just the last character is
    // escaped, so "name. " gives "name.%20".
    const std::vector<std::pair<std::string, std::string>> rows = {
        {"l01.dat", "l01.dat"},
        {"100%", "100%"},
        {"caf\xE9 \x80", "caf\u00E9 \u20AC"},
        {"a<b>c:d\"e|f?g*h", "a%3Cb%3Ec%3Ad%22e%7Cf%3Fg%2Ah"},
        {"50%:", "50%25%3A"},
        {"line\nbreak\x1F", "line%0Abreak%1F"},
        {"/etc/passwd", "%2Fetc%2Fpasswd"},
        {std::string("nul\0byte", 8), "nul%00byte"},
        {"name.", "name%2E"},
        {"name ", "name%20"},
        {"name. ", "name.%20"},
        {"...", "..%2E"},
        {"CON", "%43ON"},
        {"con.txt", "%63on.txt"},
        {"Nul.tar.gz", "%4Eul.tar.gz"},
        {"AUX", "%41UX"},
        {"prn.", "%70rn%2E"},
        {"COM1", "%43OM1"},
        {"lpt9.dat", "%6Cpt9.dat"},
        {"COM0", "COM0"},
        {"COM10", "COM10"},
        {"CONSOLE", "CONSOLE"},
        {"xcon", "xcon"},
        {".", "%2E"},
        {"..", "%2E%2E"},
        {"", "%EMPTY"},
    };
    for (const auto& [name, safe] : rows)
        EXPECT_EQ(safeFileName(name, NameRules::Windows), safe) << name;
}

std::string euros(std::size_t count) {
    std::string text;
    for (std::size_t i = 0; i < count; ++i)
        text += "\u20AC";
    return text;
}

// Each euro sign (byte 80) is three bytes of UTF-8.
TEST(SafeFileName, ShortensANameLongerThanAFileNameMayBeKeepingItsExtension) {
    // Lengths count UTF-8 bytes after conversion. 150 euro signs and "a.dat" make 455 bytes; 80
    // signs (240), the tag (9) and ".dat" (4) make 253, and one more sign would make 256. The last
    // row has 255 bytes as stored but 256 once \xE9 becomes two, so it is shortened too. The a and
    // b rows share what is kept of the stem, and the tag alone tells them apart.
    const std::vector<std::pair<std::string, std::string>> rows = {
        {std::string(251, 'a') + ".dat", std::string(251, 'a') + ".dat"},
        {std::string(150, '\x80') + "a.dat", euros(80) + "~90C52883.dat"},
        {std::string(150, '\x80') + "b.dat", euros(80) + "~531E77BA.dat"},
        {std::string(150, '\x80'), euros(82) + "~3B42C4E5"},
        {std::string(300, 'a'), std::string(246, 'a') + "~279E8F01"},
        // An extension too long to keep is cut with the rest.
        {std::string(250, 'a') + "." + std::string(40, 'x'), std::string(246, 'a') + "~89893013"},
        {std::string(254, 'b') + "\xE9", std::string(246, 'b') + "~C343C781"},
    };
    for (const auto& [name, safe] : rows) {
        EXPECT_EQ(safeFileName(name), safe) << name.size();
        EXPECT_LE(safe.size(), MaxNameBytes);
    }
}

TEST(NameWithSuffix, StaysWithinTheLengthOfAFileName) {
    // The suffix goes before the extension, and the stem gives way by whole characters: 84 euro
    // signs, "~2" and ".a" would be 252 + 2 + 2 = 256 bytes, so one sign goes and 253 remain. The
    // dot that begins ".rc" starts no extension.
    const std::vector<std::tuple<std::string, unsigned, std::string>> rows = {
        {"l01.dat", 2, "l01~2.dat"},
        {".rc", 3, ".rc~3"},
        {std::string(251, 'c') + ".bin", 2, std::string(249, 'c') + "~2.bin"},
        {std::string(255, 'c'), 12, std::string(252, 'c') + "~12"},
        {euros(83) + ".a", 2, euros(83) + "~2.a"},
        {euros(84) + ".a", 2, euros(83) + "~2.a"},
    };
    for (const auto& [name, suffix, given] : rows)
        EXPECT_EQ(nameWithSuffix(name, suffix), given) << name.size();
}

TEST(SiblingNames, GivesEachRepeatANameOfItsOwn) {
    // The order of the claims matters. "a~3.dat" is claimed as a name in its own right, so the
    // third "a.dat" passes over 3 and gets 4; "a~2.dat" was already given to a repeat, so a later
    // claim to it becomes "a~2~2.dat".
    const std::vector<std::pair<std::string, std::string>> claims = {
        {"a.dat", "a.dat"},   {"a.dat", "a~2.dat"},     {"a~3.dat", "a~3.dat"},
        {"a.dat", "a~4.dat"}, {"a~2.dat", "a~2~2.dat"}, {"x", "x"},
        {"x", "x~2"},         {".rc", ".rc"},           {".rc", ".rc~2"},
        {"a.dat", "a~5.dat"}, {"%EMPTY", "%EMPTY"},     {"%EMPTY", "%EMPTY~2"},
    };
    SiblingNames names;
    for (const auto& [wanted, given] : claims)
        EXPECT_EQ(names.claim(wanted), given) << wanted;
}

TEST(SiblingNames, UnderWindowsRulesNamesDifferingInCaseAreTheSame) {
    // The given name keeps the case of the wanted one; just the comparison ignores it. So
    // "readme~2.txt" meets the "README~2.TXT" given out before it. The last pairs have their two
    // cases far apart in Unicode, such as U+00FF and U+0178.
    const std::vector<std::pair<std::string, std::string>> claims = {
        {"readme.txt", "readme.txt"},
        {"README.TXT", "README~2.TXT"},
        {"ReadMe.txt", "ReadMe~3.txt"},
        {"readme~2.txt", "readme~2~2.txt"},
        {"\u00C9t\u00E9", "\u00C9t\u00E9"},
        {"\u00E9T\u00C9", "\u00E9T\u00C9~2"},
        {"\u0160", "\u0160"},
        {"\u0161", "\u0161~2"},
        {"\u00FF", "\u00FF"},
        {"\u0178", "\u0178~2"},
    };
    SiblingNames windows(NameRules::Windows);
    for (const auto& [wanted, given] : claims)
        EXPECT_EQ(windows.claim(wanted), given) << wanted;

    SiblingNames posix(NameRules::Posix);
    EXPECT_EQ(posix.claim("readme.txt"), "readme.txt");
    EXPECT_EQ(posix.claim("README.TXT"), "README.TXT");
}

TEST(SiblingNames, ManyRepeatsOfOneNameStayDistinct) {
    SiblingNames names;
    std::set<std::string> given;
    // The first claim keeps the plain name and claim n gets "~n", so 65535 claims end at
    // "same~65535.bin".
    for (int i = 0; i < 65535; ++i)
        given.insert(names.claim("same.bin"));
    EXPECT_EQ(given.size(), 65535u);
    EXPECT_TRUE(given.count("same~65535.bin"));
}

} // namespace
