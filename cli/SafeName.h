#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

namespace tarnvik::cli {

// The file name an archive name gets on disk: the UTF-8 of its Windows-1252
// reading when that is one plain file name. A name that is empty, "." or "..",
// or holds "/", "\" or a NUL byte cannot be, and gets a name of its own: its
// "%", "/", "\" and NUL bytes written as %25, %2F, %5C and %00, "." as %2E,
// ".." as %2E%2E and the empty name as %EMPTY. No mapped name holds a
// separator or names a folder's own or parent entry.
std::string safeFileName(std::string_view archiveName);

// Hands out the names of one folder's entries so that no two are the same: a
// name already given goes out as NAME~2.EXT, or ~3 and so on, the first of
// these not given yet.
class SiblingNames {
public:
    std::string claim(std::string name);

private:
    std::unordered_set<std::string> given_;
    // Where the search for a free suffix of a name goes on, so that many
    // entries of one name cost no more than as many distinct names.
    std::unordered_map<std::string, unsigned> nextSuffix_;
};

} // namespace tarnvik::cli
