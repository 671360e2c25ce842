/*
 * Converts names between Windows-1252 bytes and UTF-8 through one table for the bytes 80 to 9F;
 * the other bytes equal their code points. Encoding cannot fail, while decoding checks the UTF-8
 * strictly and gives up at the first sequence or character that has no byte. Bytes turned into
 * UTF-8 and back come out unchanged.
 */
#include "Windows1252.h"

#include <algorithm>
#include <array>

namespace tarnvik {

namespace {

// Indexed by byte - 0x80. The entries must stay distinct, as the way back searches for the code
// point and takes its index as the byte.
constexpr std::array<char16_t, 32> HighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Three bytes are enough here: the largest code point a byte maps to is U+2122.
void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | c >> 6);
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | c >> 12);
        out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// The code point of the UTF-8 sequence at `at`, moving `at` past it; nullopt
// for a sequence that is cut short, overlong or not UTF-8 at all.
std::optional<char32_t> nextCodePoint(std::string_view utf8, std::size_t& at) {
    const auto lead = static_cast<unsigned char>(utf8[at++]);
    if (lead < 0x80)
        return lead;
    // Leads 80 to BF are continuation bytes, and C0 and C1 could only begin overlong forms, so
    // they get length 0.
    const int length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : 0;
    if (length == 0 || lead > 0xF4 || utf8.size() - at < static_cast<std::size_t>(length - 1))
        return std::nullopt;
    // The mask keeps the lead's payload bits: 0x1F, 0x0F or 0x07 for lengths 2, 3 and 4. E2 82 AC
    // gives 2, then 0x82, then 0x20AC.
    char32_t c = lead & (0x7F >> length);
    for (int i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(utf8[at++]);
        if ((next & 0xC0) != 0x80)
            return std::nullopt;
        c = c << 6 | (next & 0x3F);
    }
    // Indexed by length: a smaller value would have fitted a shorter sequence. Surrogates are
    // refused as well.
    constexpr char32_t Smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (c < Smallest[length] || c > 0x10FFFF || (c >= 0xD800 && c < 0xE000))
        return std::nullopt;
    return c;
}

} // namespace

char32_t windows1252CodePoint(unsigned char byte) {
    return byte >= 0x80 && byte < 0xA0 ? HighControls[byte - 0x80] : char32_t{byte};
}

std::string windows1252ToUtf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (const char byte : bytes)
        appendUtf8(out, windows1252CodePoint(static_cast<unsigned char>(byte)));
    return out;
}

std::optional<std::string> windows1252FromUtf8(std::string_view utf8) {
    std::string bytes;
    bytes.reserve(utf8.size());
    for (std::size_t at = 0; at < utf8.size();) {
        const std::optional<char32_t> c = nextCodePoint(utf8, at);
        if (!c)
            return std::nullopt;
        // U+0080 to U+009F must go through the table: U+0081 is found there and becomes 81, but
        // U+0080 is not, since byte 80 stands for U+20AC.
        if (*c < 0x80 || (*c >= 0xA0 && *c < 0x100)) {
            bytes += static_cast<char>(*c);
            continue;
        }
        const auto high = std::find(HighControls.begin(), HighControls.end(), *c);
        if (high == HighControls.end())
            return std::nullopt;
        bytes += static_cast<char>(0x80 + (high - HighControls.begin()));
    }
    return bytes;
}

} // namespace tarnvik
