#include "NameText.h"

#include "archive/Windows1252.h"

#include <algorithm>
#include <array>
#include <filesystem>

namespace tarnvik::cli {

namespace {

constexpr char HexDigits[] = "0123456789ABCDEF";

bool inRange(std::string_view text, std::size_t i, unsigned char low = 0x80,
             unsigned char high = 0xBF) {
    if (i >= text.size())
        return false;
    const auto byte = static_cast<unsigned char>(text[i]);
    return byte >= low && byte <= high;
}

// The length of the UTF-8 character `text` begins with, or 0 when its first
// byte begins none: a stray continuation byte, an overlong form, a surrogate,
// a code point past U+10FFFF or a character cut short. A file name on a
// POSIX system is bytes, and not every name is UTF-8.
std::size_t utf8Length(std::string_view text) {
    const auto lead = static_cast<unsigned char>(text[0]);
    if (lead < 0x80)
        return 1;
    if (lead >= 0xC2 && lead <= 0xDF)
        return inRange(text, 1) ? 2 : 0;
    if (lead >= 0xE0 && lead <= 0xEF) {
        const unsigned char low = lead == 0xE0 ? 0xA0 : 0x80;
        const unsigned char high = lead == 0xED ? 0x9F : 0xBF;
        return inRange(text, 1, low, high) && inRange(text, 2) ? 3 : 0;
    }
    if (lead >= 0xF0 && lead <= 0xF4) {
        const unsigned char low = lead == 0xF0 ? 0x90 : 0x80;
        const unsigned char high = lead == 0xF4 ? 0x8F : 0xBF;
        return inRange(text, 1, low, high) && inRange(text, 2) && inRange(text, 3) ? 4 : 0;
    }
    return 0;
}

// Copies UTF-8 text, handing each control character's code point (C0, DEL,
// C1), each byte `special` picks and each byte that is not UTF-8 to
// `escape` instead, which tells the last by `notUtf8`.
template <class Special, class Escape>
void appendEscaped(std::string& out, std::string_view utf8, Special special, Escape escape) {
    for (std::size_t i = 0; i < utf8.size();) {
        const auto byte = static_cast<unsigned char>(utf8[i]);
        if (byte < 0x80) {
            if (byte < 0x20 || byte == 0x7F || special(byte))
                escape(out, byte, false);
            else
                out += utf8[i];
            ++i;
            continue;
        }
        const std::size_t length = utf8Length(utf8.substr(i));
        if (length == 0)
            escape(out, byte, true);
        else if (byte == 0xC2 && static_cast<unsigned char>(utf8[i + 1]) < 0xA0)
            escape(out, static_cast<unsigned char>(utf8[i + 1]), false);
        else
            out.append(utf8, i, length);
        i += std::max<std::size_t>(length, 1);
    }
}

void appendHex(std::string& out, unsigned char value) {
    out += HexDigits[value >> 4];
    out += HexDigits[value & 0xF];
}

// \xNN, NN the byte in hexadecimal.
void appendByte(std::string& out, unsigned char value) {
    out += "\\x";
    appendHex(out, value);
}

// A byte of a line that must read back as it was: "\" begins an escape, so
// it is doubled.
void appendListedByte(std::string& out, unsigned char value, bool) {
    if (value == '\\')
        out += "\\\\";
    else
        appendByte(out, value);
}

// Most names are printable ASCII, which every form shows as it is.
bool isPrintableAscii(std::string_view name) {
    for (const char c : name)
        if (c < 0x20 || c > 0x7E)
            return false;
    return true;
}

// A listed name's bytes that stand for something else: "\" begins an escape,
// "/" parts names and "#" numbers the files of one path ("PATH#2").
constexpr bool isListedSpecial(unsigned char byte) {
    return byte == '\\' || byte == '/' || byte == '#';
}

// The bytes a listed name shows as they are: printable ASCII but the special.
constexpr std::array<bool, 256> ListedAsIs = [] {
    std::array<bool, 256> table{};
    for (unsigned byte = 0x20; byte < 0x7F; ++byte)
        table[byte] = !isListedSpecial(static_cast<unsigned char>(byte));
    return table;
}();

} // namespace

void appendShownName(std::string& out, std::string_view archiveName) {
    if (isPrintableAscii(archiveName))
        out += archiveName;
    else
        appendShownText(out, windows1252ToUtf8(archiveName));
}

void appendListedName(std::string& out, std::string_view archiveName) {
    if (std::all_of(archiveName.begin(), archiveName.end(),
                    [](char c) { return ListedAsIs[static_cast<unsigned char>(c)]; })) {
        out += archiveName;
        return;
    }
    appendEscaped(out, windows1252ToUtf8(archiveName), isListedSpecial, appendListedByte);
}

void appendShownText(std::string& out, std::string_view utf8) {
    appendEscaped(
        out, utf8, [](unsigned char) { return false; },
        [](std::string& text, unsigned char c, bool) { appendByte(text, c); });
}

void appendListedFile(std::string& out, std::string_view utf8) {
    // Where "\" parts names, no name holds one, nor a control character.
    constexpr bool backslashInNames = std::filesystem::path::preferred_separator != L'\\';
    appendEscaped(
        out, utf8, [](unsigned char byte) { return backslashInNames && byte == '\\'; },
        appendListedByte);
}

void appendJsonName(std::string& out, std::string_view archiveName) {
    if (isPrintableAscii(archiveName) &&
        archiveName.find_first_of("\"\\") == std::string_view::npos) {
        out += archiveName;
        return;
    }
    appendJsonText(out, windows1252ToUtf8(archiveName));
}

void appendJsonText(std::string& out, std::string_view utf8) {
    const auto special = [](unsigned char byte) { return byte == '"' || byte == '\\'; };
    appendEscaped(out, utf8, special, [](std::string& text, unsigned char c, bool notUtf8) {
        // JSON's strings are Unicode: a byte that is none is the text \xNN.
        if (notUtf8) {
            text += '\\';
            appendByte(text, c);
            return;
        }
        switch (c) {
        case '"':
            text += "\\\"";
            return;
        case '\\':
            text += "\\\\";
            return;
        case '\b':
            text += "\\b";
            return;
        case '\f':
            text += "\\f";
            return;
        case '\n':
            text += "\\n";
            return;
        case '\r':
            text += "\\r";
            return;
        case '\t':
            text += "\\t";
            return;
        default:
            break;
        }
        text += "\\u00";
        appendHex(text, c);
    });
}

} // namespace tarnvik::cli
