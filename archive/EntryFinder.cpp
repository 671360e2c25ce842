#include "EntryFinder.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace tarnvik {

namespace {

// Ends every folded name. A pattern holding it matches nothing, so no match
// ever runs from one name into the next.
constexpr char Separator = '\0';

constexpr std::array<unsigned char, 256> makeFoldTable() {
    std::array<unsigned char, 256> table{};
    for (int byte = 0; byte < 256; ++byte)
        table[byte] = static_cast<unsigned char>(byte);
    for (int byte = 'A'; byte <= 'Z'; ++byte)
        table[byte] = static_cast<unsigned char>(byte + 32);
    // À to Þ, but for the multiplication sign.
    for (int byte = 0xC0; byte <= 0xDE; ++byte)
        if (byte != 0xD7)
            table[byte] = static_cast<unsigned char>(byte + 32);
    table[0x8A] = 0x9A; // Š
    table[0x8C] = 0x9C; // Œ
    table[0x8E] = 0x9E; // Ž
    table[0x9F] = 0xFF; // Ÿ
    return table;
}

constexpr std::array<unsigned char, 256> FoldTable = makeFoldTable();

void fold(std::string_view text, std::string& result) {
    result.resize(text.size());
    std::transform(text.begin(), text.end(), result.begin(), [](char c) {
        return static_cast<char>(FoldTable[static_cast<unsigned char>(c)]);
    });
}

std::string folded(std::string_view text) {
    std::string result;
    fold(text, result);
    return result;
}

// Whether a folded pattern can match at all: an empty one, or one holding
// the separator, matches nothing.
bool isSearchable(std::string_view foldedPattern) {
    return !foldedPattern.empty() && foldedPattern.find(Separator) == std::string_view::npos;
}

bool isWildcard(std::string_view pattern) {
    return pattern.find_first_of("*?") != std::string_view::npos;
}

// The classic greedy match with one point to go back to: on a mismatch the
// last '*' takes one byte more. Linear in practice, quadratic at worst in
// the pattern's stars times the name, both short.
bool wildcardMatch(std::string_view pattern, std::string_view name) {
    std::size_t p = 0;
    std::size_t n = 0;
    std::size_t star = std::string_view::npos;
    std::size_t starName = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == name[n])) {
            ++p;
            ++n;
        } else if (p < pattern.size() && pattern[p] == '*') {
            star = p++;
            starName = n;
        } else if (star != std::string_view::npos) {
            p = star + 1;
            n = ++starName;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*')
        ++p;
    return p == pattern.size();
}

// Whether `name` ends in `tail`, a '?' in it standing for any byte.
bool endsLike(std::string_view tail, std::string_view name) {
    if (name.size() < tail.size())
        return false;
    name.remove_prefix(name.size() - tail.size());
    for (std::size_t i = 0; i < tail.size(); ++i)
        if (tail[i] != '?' && tail[i] != name[i])
            return false;
    return true;
}

// What follows a wildcard pattern's last '*', or all of it without one.
std::string_view wildcardTail(std::string_view pattern) {
    const std::size_t lastStar = pattern.rfind('*');
    return lastStar == std::string_view::npos ? pattern : pattern.substr(lastStar + 1);
}

// Where `pattern` first occurs in [from, end), or null. glibc's memmem is
// the fastest search at hand; Windows's C library has none.
const char* findBytes(const char* from, const char* end, const std::string& pattern) {
#ifdef _WIN32
    const std::string_view text(from, static_cast<std::size_t>(end - from));
    const std::size_t at = text.find(pattern);
    return at == std::string_view::npos ? nullptr : from + at;
#else
    return static_cast<const char*>(
        memmem(from, static_cast<std::size_t>(end - from), pattern.data(), pattern.size()));
#endif
}

} // namespace

unsigned char foldCase(unsigned char byte) {
    return FoldTable[byte];
}

EntryFinder::EntryFinder(const EntryTree& tree) {
    if (tree.empty())
        return;
    order_.reserve(tree.size() - 1);
    starts_.reserve(tree.size());
    std::vector<NodeId> pending(tree.children(tree.root()).rbegin(),
                                tree.children(tree.root()).rend());
    while (!pending.empty()) {
        const NodeId id = pending.back();
        pending.pop_back();
        order_.push_back(id);
        starts_.push_back(static_cast<std::uint32_t>(names_.size()));
        const std::string_view name = tree.text(id);
        names_ += folded(name);
        names_ += Separator;
        const auto children = tree.children(id);
        pending.insert(pending.end(), children.rbegin(), children.rend());
    }
    starts_.push_back(static_cast<std::uint32_t>(names_.size()));
}

std::string_view EntryFinder::foldedName(std::size_t position) const {
    return std::string_view(names_).substr(starts_[position],
                                           starts_[position + 1] - starts_[position] - 1);
}

const std::vector<NodeId>& EntryFinder::find(std::string_view pattern) {
    const std::string foldedPattern = folded(pattern);
    const bool searchable = isSearchable(foldedPattern);
    const bool substring = searchable && !isWildcard(foldedPattern);
    // What holds the longer pattern holds the shorter one: typing on only
    // needs to look again at what matched before.
    narrowed_ = substring && !lastSubstring_.empty() &&
                foldedPattern.find(lastSubstring_) != std::string::npos;
    if (!searchable) {
        matches_.clear();
    } else if (substring) {
        findSubstring(foldedPattern, narrowed_);
    } else {
        findWildcard(foldedPattern);
    }
    lastSubstring_ = substring ? foldedPattern : std::string();
    result_.resize(matches_.size());
    std::transform(matches_.begin(), matches_.end(), result_.begin(),
                   [&](std::uint32_t position) { return order_[position]; });
    return result_;
}

void EntryFinder::findSubstring(const std::string& pattern, bool narrow) {
    if (narrow) {
        std::erase_if(matches_, [&](std::uint32_t position) {
            return foldedName(position).find(pattern) == std::string_view::npos;
        });
        return;
    }
    // One search over all names at once; after a hit the search goes on
    // from the start of the next name. The name a hit lies in is found by
    // stepping on from the last one, which over the whole search costs one
    // step a name, however many names match.
    matches_.clear();
    const char* const begin = names_.data();
    const char* const end = begin + names_.size();
    const char* from = begin;
    std::size_t position = 0;
    while (const char* hit = findBytes(from, end, pattern)) {
        const auto at = static_cast<std::uint32_t>(hit - begin);
        while (starts_[position + 1] <= at)
            ++position;
        matches_.push_back(static_cast<std::uint32_t>(position));
        from = begin + starts_[++position];
    }
}

// What follows the pattern's last '*' (all of it, without one) has to end
// the name. Checked first, it turns most names away in a few bytes, where
// matching the whole pattern would walk the name from a leading '*' on.
void EntryFinder::findWildcard(const std::string& pattern) {
    const std::string_view tail = wildcardTail(pattern);
    matches_.clear();
    for (std::size_t position = 0; position + 1 < starts_.size(); ++position) {
        const std::string_view name = foldedName(position);
        if (endsLike(tail, name) && wildcardMatch(pattern, name))
            matches_.push_back(static_cast<std::uint32_t>(position));
    }
}

NamePattern::NamePattern(std::string_view pattern)
    : pattern_(folded(pattern)), searchable_(isSearchable(pattern_)),
      wildcard_(isWildcard(pattern_)) {}

bool NamePattern::matches(std::string_view name) {
    if (!searchable_)
        return false;
    fold(name, folded_);
    if (!wildcard_)
        return folded_.find(pattern_) != std::string::npos;
    return endsLike(wildcardTail(pattern_), folded_) && wildcardMatch(pattern_, folded_);
}

} // namespace tarnvik
