/*
 * Turns archive names into file names for disk. safeFileName maps one name by itself, escaping its
 * raw bytes before they are converted to UTF-8, while SiblingNames::claim tells equal names apart
 * with a numbered suffix.
 */
#include "SafeName.h"

#include "archive/Windows1252.h"

namespace tarnvik::cli {

namespace {

bool isSeparatorOrNul(char c) {
    return c == '/' || c == '\\' || c == '\0';
}

std::string percentEncoded(std::string_view name) {
    constexpr char HexDigits[] = "0123456789ABCDEF";
    std::string encoded;
    for (const char c : name) {
        // "%" is escaped as well, to keep it apart from the escapes added here: "a%/b" becomes
        // "a%25%2Fb".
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

// "l01.dat" becomes "l01~2.dat"; a name whose only dot leads it, or that has
// none, gets the suffix at its end.
std::string withSuffix(const std::string& name, unsigned suffix) {
    auto dot = name.rfind('.');
    if (dot == std::string::npos || dot == 0)
        dot = name.size();
    std::string result = name.substr(0, dot);
    result += '~';
    result += std::to_string(suffix);
    result.append(name, dot);
    return result;
}

} // namespace

std::string safeFileName(std::string_view archiveName) {
    if (archiveName.empty())
        return "%EMPTY";
    if (archiveName == ".")
        return "%2E";
    if (archiveName == "..")
        return "%2E%2E";
    // The length is given because the NUL would otherwise end the literal and not be searched for.
    if (archiveName.find_first_of(std::string_view("/\\\0", 3)) != std::string_view::npos)
        return windows1252ToUtf8(percentEncoded(archiveName));
    return windows1252ToUtf8(archiveName);
}

std::string SiblingNames::claim(std::string name) {
    if (given_.insert(name).second)
        return name;
    unsigned& suffix = nextSuffix_.try_emplace(name, 2).first->second;
    for (;; ++suffix) {
        std::string candidate = withSuffix(name, suffix);
        // The candidate is recorded too, so after two claims of "l01.dat" an entry really named
        // "l01~2.dat" becomes "l01~2~2.dat".
        if (given_.insert(candidate).second) {
            ++suffix;
            return candidate;
        }
    }
}

} // namespace tarnvik::cli
