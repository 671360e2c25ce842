#include "SafeName.h"

#include "Windows1252.h"

#include <algorithm>
#include <cstdint>

namespace tarnvik {

namespace {

constexpr std::size_t MaxKeptExtension = 32;

bool isSeparatorOrNul(char c) {
    return c == '/' || c == '\\' || c == '\0';
}

std::string percentEncoded(std::string_view name) {
    constexpr char HexDigits[] = "0123456789ABCDEF";
    std::string encoded;
    for (const char c : name) {
        if (isSeparatorOrNul(c) || c == '%') {
            const auto byte = static_cast<unsigned char>(c);
            encoded += '%';
            encoded += HexDigits[byte >> 4];
            encoded += HexDigits[byte & 0xF];
        } else {
            encoded += c;
        }
    }
    return encoded;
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
    constexpr char HexDigits[] = "0123456789ABCDEF";
    std::string tag = "~";
    for (int shift = 28; shift >= 0; shift -= 4)
        tag += HexDigits[(hash >> shift) & 0xF];
    return tag;
}

std::string mappedName(std::string_view archiveName) {
    if (archiveName.empty())
        return "%EMPTY";
    if (archiveName == ".")
        return "%2E";
    if (archiveName == "..")
        return "%2E%2E";
    if (archiveName.find_first_of(std::string_view("/\\\0", 3)) != std::string_view::npos)
        return windows1252ToUtf8(percentEncoded(archiveName));
    return windows1252ToUtf8(archiveName);
}

} // namespace

std::string safeFileName(std::string_view archiveName) {
    std::string name = mappedName(archiveName);
    if (name.size() <= MaxNameBytes)
        return name;
    return withTag(name, hashTag(name));
}

std::string nameWithSuffix(std::string_view name, unsigned suffix) {
    return withTag(name, "~" + std::to_string(suffix));
}

std::string SiblingNames::claim(std::string name) {
    if (given_.insert(name).second)
        return name;
    unsigned& suffix = nextSuffix_.try_emplace(name, 2).first->second;
    for (;; ++suffix) {
        std::string candidate = nameWithSuffix(name, suffix);
        if (given_.insert(candidate).second) {
            ++suffix;
            return candidate;
        }
    }
}

} // namespace tarnvik
