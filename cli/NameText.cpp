#include "NameText.h"

#include "archive/Windows1252.h"

#include <algorithm>
#include <array>

namespace tarnvik::cli {

namespace {

constexpr char HexDigits[] = "0123456789ABCDEF";

// Copies UTF-8 text, handing each control character's code point (C0, DEL,
// C1) and each byte `special` picks to `escape` instead.
template <class Special, class Escape>
void appendEscaped(std::string& out, std::string_view utf8, Special special, Escape escape) {
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const auto byte = static_cast<unsigned char>(utf8[i]);
        const auto nextByte = i + 1 < utf8.size() ? static_cast<unsigned char>(utf8[i + 1]) : 0;
        const bool c1 = byte == 0xC2 && nextByte >= 0x80 && nextByte < 0xA0;
        if (c1)
            escape(out, static_cast<unsigned char>(utf8[++i]));
        else if (byte < 0x20 || byte == 0x7F || special(byte))
            escape(out, byte);
        else
            out += utf8[i];
    }
}

void appendHex(std::string& out, unsigned char value) {
    out += HexDigits[value >> 4];
    out += HexDigits[value & 0xF];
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
    appendEscaped(out, windows1252ToUtf8(archiveName), isListedSpecial,
                  [](std::string& text, unsigned char c) {
                      if (c == '\\') {
                          text += "\\\\";
                          return;
                      }
                      text += "\\x";
                      appendHex(text, c);
                  });
}

void appendShownText(std::string& out, std::string_view utf8) {
    appendEscaped(
        out, utf8, [](unsigned char) { return false; },
        [](std::string& text, unsigned char c) {
            text += "\\x";
            appendHex(text, c);
        });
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
    appendEscaped(out, utf8, special, [](std::string& text, unsigned char c) {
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
