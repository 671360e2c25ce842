#pragma once

#include "archive/EntryTree.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tarnvik {

// Finds the entries of one tree by name, fast enough to filter a million
// entries again on every key the user types. A pattern holding '*' or '?' is
// a wildcard pattern matched against the whole name ('*' any run of bytes,
// '?' any one byte); any other pattern is a substring of the name. Both
// ignore the case of the letters of Windows-1252.
class EntryFinder {
public:
    // Folds every name once; the tree must outlive the finder.
    explicit EntryFinder(const EntryTree& tree);

    // The folders and files (never the root) whose names match `pattern`, a
    // Windows-1252 byte string, in the order of a walk through the tree. An
    // empty pattern matches nothing.
    const std::vector<NodeId>& find(std::string_view pattern);
    // Whether the last find only looked again at what the one before it
    // found (a substring typed on), so that it found none but those.
    bool narrowed() const { return narrowed_; }

private:
    void findSubstring(const std::string& folded, bool narrow);
    void findWildcard(const std::string& folded);
    std::string_view foldedName(std::size_t position) const;

    // The entries in walk order, each name folded, every one followed by a
    // byte no pattern holds, so that one search runs over all of them at once.
    std::vector<NodeId> order_;
    std::vector<std::uint32_t> starts_;
    std::string names_;

    // The last pattern if it was a substring, and the positions it matched.
    std::string lastSubstring_;
    std::vector<std::uint32_t> matches_;
    std::vector<NodeId> result_;
    bool narrowed_ = false;
};

// One pattern under the same rules, for a single search name by name: what
// a command-line search over many archives needs, where folding every name
// first would cost more than the search itself.
class NamePattern {
public:
    explicit NamePattern(std::string_view pattern);

    // Whether `name`, a Windows-1252 byte string, matches. Not thread-safe:
    // the folded name is kept for the next call.
    bool matches(std::string_view name);

private:
    std::string pattern_;
    bool searchable_ = false;
    bool wildcard_ = false;
    std::string folded_;
};

// The byte a Windows-1252 byte compares as when case is ignored: upper-case
// letters, ASCII and accented, become lower-case.
unsigned char foldCase(unsigned char byte);

} // namespace tarnvik
