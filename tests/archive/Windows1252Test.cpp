/*
 * Checks the conversion between Windows-1252 bytes and UTF-8 in both directions. Bytes the code
 * page leaves undefined, such as 81, map to the code point of the same number, which lets all 256
 * byte values survive the round trip. Text that no byte string could have produced gives no value
 * instead of a near match.
 */
#include "archive/Windows1252.h"

#include <gtest/gtest.h>

using tarnvik::windows1252ToUtf8;

TEST(Windows1252, MapsEveryByteToItsOwnCharacter) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"A", "A"},
        {"\x80", "\u20AC"},
        {"\x81", "\u0081"},
        {"\x8D\x8F\x90\x9D", "\u008D\u008F\u0090\u009D"},
        {"\x9F", "\u0178"},
        {"\xA0", "\u00A0"},
        {"\xE9t\xE9", "\u00E9t\u00E9"},
        {"\xFF", "\u00FF"},
        {std::string("a\0b", 3), std::string("a\0b", 3)},
    };
    for (const auto& [bytes, utf8] : cases)
        EXPECT_EQ(windows1252ToUtf8(bytes), utf8) << "bytes " << bytes;
}

TEST(Windows1252, EveryByteComesBackFromItsUtf8) {
    std::string all;
    for (int byte = 0; byte < 256; ++byte)
        all += static_cast<char>(byte);
    EXPECT_EQ(tarnvik::windows1252FromUtf8(windows1252ToUtf8(all)), all);
}

TEST(Windows1252, TextNoNameCanHoldGivesNone) {
    // U+0080 has no byte because 80 is the euro sign. The overlong form C0 AF would decode to a
    // slash if the decoder were lax.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"a character the code page lacks", "\u65E5"},
        {"a C1 code point the code page puts elsewhere", "\u0080"},
        {"a stray continuation byte", "\x80"},
        {"a sequence cut short", "\xC3"},
        {"an overlong slash", "\xC0\xAF"},
        {"a surrogate", "\xED\xA0\x80"},
    };
    for (const auto& [title, utf8] : cases)
        EXPECT_EQ(tarnvik::windows1252FromUtf8(utf8), std::nullopt) << title;
}
