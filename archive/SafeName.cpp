#include "SafeName.h"

#include "Windows1252.h"

#include <algorithm>
#include <cstdint>

namespace tarnvik {

namespace {

constexpr std::size_t MaxKeptExtension = 32;

constexpr char HexDigits[] = "0123456789ABCDEF";

bool isSeparatorOrNul(char c) {
    return c == '/' || c == '\\' || c == '\0';
}

bool refusedByWindows(char c) {
    return static_cast<unsigned char>(c) < 0x20 ||
           std::string_view("<>:\"|?*").find(c) != std::string_view::npos;
}

bool mustEscape(char c, NameRules rules) {
    return isSeparatorOrNul(c) || (rules == NameRules::Windows && refusedByWindows(c));
}

void appendEscaped(std::string& out, char c) {
    const auto byte = static_cast<unsigned char>(c);
    out += '%';
    out += HexDigits[byte >> 4];
    out += HexDigits[byte & 0xF];
}

std::string percentEncoded(std::string_view name, NameRules rules) {
    std::string encoded;
    for (const char c : name) {
        if (mustEscape(c, rules) || c == '%')
            appendEscaped(encoded, c);
        else
            encoded += c;
    }
    return encoded;
}

char asciiLower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// CON, PRN, AUX, NUL, COM1-COM9 and LPT1-LPT9, in any case, alone or before
// an extension: Windows opens the device for any of them.
bool isDeviceName(std::string_view name) {
    const std::string_view stem = name.substr(0, name.find('.'));
    std::string lower;
    for (const char c : stem)
        lower += asciiLower(c);
    if (lower == "con" || lower == "prn" || lower == "aux" || lower == "nul")
        return true;
    return lower.size() == 4 && (lower.starts_with("com") || lower.starts_with("lpt")) &&
           lower[3] >= '1' && lower[3] <= '9';
}

// A name Windows would take for another: a device, or with its trailing dot
// or space dropped.
std::string windowsName(std::string name) {
    if (isDeviceName(name)) {
        std::string escaped;
        appendEscaped(escaped, name[0]);
        name.replace(0, 1, escaped);
    }
    if (name.ends_with('.') || name.ends_with(' ')) {
        const char last = name.back();
        name.pop_back();
        appendEscaped(name, last);
    }
    return name;
}

// Where the extension begins: at the last dot, unless that leads the name or
// there is none (then at the end).
std::size_t extensionStart(std::string_view name) {
    const auto dot = name.rfind('.');
    return dot == std::string_view::npos || dot == 0 ? name.size() : dot;
}

bool isContinuationByte(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// `name` with `tag` before its extension, the part before the tag cut to fit
// MaxNameBytes where needed. Cutting leaves a long extension out whole rather
// than keep it in place of the name.
std::string withTag(std::string_view name, std::string_view tag) {
    std::size_t dot = extensionStart(name);
    const bool fits = name.size() + tag.size() <= MaxNameBytes;
    if (!fits && name.size() - dot > MaxKeptExtension)
        dot = name.size();
    const std::string_view extension = name.substr(dot);
    std::size_t stem = dot;
    if (!fits) {
        stem = std::min(dot, MaxNameBytes - tag.size() - extension.size());
        while (stem > 0 && isContinuationByte(name[stem]))
            --stem;
    }
    std::string result(name.substr(0, stem));
    result += tag;
    result += extension;
    return result;
}

std::string hashTag(std::string_view name) {
    std::uint32_t hash = 2166136261u;
    for (const char c : name) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 16777619u;
    }
    std::string tag = "~";
    for (int shift = 28; shift >= 0; shift -= 4)
        tag += HexDigits[(hash >> shift) & 0xF];
    return tag;
}

std::string mappedName(std::string_view archiveName, NameRules rules) {
    if (archiveName.empty())
        return "%EMPTY";
    if (archiveName == ".")
        return "%2E";
    if (archiveName == "..")
        return "%2E%2E";
    const bool escapes = std::any_of(archiveName.begin(), archiveName.end(),
                                     [rules](char c) { return mustEscape(c, rules); });
    std::string name = escapes ? percentEncoded(archiveName, rules) : std::string(archiveName);
    if (rules == NameRules::Windows)
        name = windowsName(std::move(name));
    return windows1252ToUtf8(name);
}

// Appends the code point `c` as UTF-8; only those below U+0800 occur here.
void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// The lower case of the letters Windows-1252 has, in UTF-8; everything else
// as it is.
std::string foldCase(std::string_view utf8) {
    std::string folded;
    for (std::size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        if (lead < 0x80) {
            folded += asciiLower(utf8[i++]);
            continue;
        }
        if ((lead & 0xE0) != 0xC0 || i + 1 >= utf8.size()) {
            folded += utf8[i++];
            continue;
        }
        char32_t c =
            (char32_t{lead & 0x1Fu} << 6) | (static_cast<unsigned char>(utf8[i + 1]) & 0x3F);
        if ((c >= 0xC0 && c <= 0xDE && c != 0xD7))
            c += 0x20;
        else if (c == 0x160 || c == 0x152 || c == 0x17D)
            c += 1;
        else if (c == 0x178)
            c = 0xFF;
        appendUtf8(folded, c);
        i += 2;
    }
    return folded;
}

} // namespace

std::string safeFileName(std::string_view archiveName, NameRules rules) {
    std::string name = mappedName(archiveName, rules);
    if (name.size() <= MaxNameBytes)
        return name;
    return withTag(name, hashTag(name));
}

std::string nameWithSuffix(std::string_view name, unsigned suffix) {
    return withTag(name, "~" + std::to_string(suffix));
}

std::string SiblingNames::key(std::string_view name) const {
    return rules_ == NameRules::Windows ? foldCase(name) : std::string(name);
}

std::string SiblingNames::claim(std::string name) {
    if (given_.insert(key(name)).second)
        return name;
    unsigned& suffix = nextSuffix_.try_emplace(key(name), 2).first->second;
    for (;; ++suffix) {
        std::string candidate = nameWithSuffix(name, suffix);
        if (given_.insert(key(candidate)).second) {
            ++suffix;
            return candidate;
        }
    }
}

} // namespace tarnvik
