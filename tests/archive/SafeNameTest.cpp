#include "archive/SafeName.h"

#include <gtest/gtest.h>
#include <set>

using namespace tarnvik;

namespace {

TEST(SafeFileName, KeepsPlainNamesAndMapsTheOnesThatAreNoFileName) {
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
        EXPECT_EQ(safeFileName(name), safe) << name;
        EXPECT_EQ(safe.find('/'), std::string::npos);
    }
}

TEST(SiblingNames, GivesEachRepeatANameOfItsOwn) {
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

TEST(SiblingNames, ManyRepeatsOfOneNameStayDistinct) {
    SiblingNames names;
    std::set<std::string> given;
    for (int i = 0; i < 65535; ++i)
        given.insert(names.claim("same.bin"));
    EXPECT_EQ(given.size(), 65535u);
    EXPECT_TRUE(given.count("same~65535.bin"));
}

} // namespace
