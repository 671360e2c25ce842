/*
 * Decides an archive's kind from its file name or an option value, and words the message for when
 * the name does not tell.
 */
#include "ArchiveKind.h"

#include "archive/Archive.h"

#include <algorithm>
#include <cctype>

namespace tarnvik {

namespace {

// Only `text` is folded, so `lowerCase` must already be lower case. Different lengths compare
// unequal. The cast matters because std::tolower is undefined for negative values other than EOF.
bool equalIgnoringCase(std::string_view text, std::string_view lowerCase) {
    return std::equal(
        text.begin(), text.end(), lowerCase.begin(), lowerCase.end(),
        [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

} // namespace

std::optional<ArchiveKind> archiveKindFromName(std::string_view path) {
    const std::string_view name = fileNameWithoutFolder(path);
    constexpr std::string_view bundle = "bundle.";
    // Exactly three digits: "Bundle.007" matches, "bundle.07" and "bundle.0001" do not. The length
    // test comes first and keeps the substr and the digit range within the name.
    if (name.size() == bundle.size() + 3 &&
        equalIgnoringCase(name.substr(0, bundle.size()), bundle) &&
        std::all_of(name.begin() + bundle.size(), name.end(), isDigit))
        return ArchiveKind::Bundle;
    constexpr std::string_view dat = ".dat";
    if (name.size() >= dat.size() && equalIgnoringCase(name.substr(name.size() - dat.size()), dat))
        return ArchiveKind::Data;
    return std::nullopt;
}

std::optional<ArchiveKind> archiveKindFromOption(std::string_view value) {
    if (value == "bundle")
        return ArchiveKind::Bundle;
    if (value == "data")
        return ArchiveKind::Data;
    return std::nullopt;
}

std::string unknownKindMessage(std::string_view shownName, std::string_view option) {
    const std::string given(option);
    return "cannot tell the kind of '" + std::string(shownName) + "' from its name; give " + given +
           " bundle or " + given + " data";
}

} // namespace tarnvik
