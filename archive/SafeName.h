#pragma once

#include "SipHash.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

namespace tarnvik {

// The longest file name, in bytes, that the usual file systems take.
inline constexpr std::size_t MaxNameBytes = 255;

// Which system's names the output must be: Windows refuses more names than a
// POSIX system and holds two names that differ only in case for one.
enum class NameRules { Posix, Windows };
#ifdef _WIN32
inline constexpr NameRules NativeNameRules = NameRules::Windows;
#else
inline constexpr NameRules NativeNameRules = NameRules::Posix;
#endif

// The file name an archive name gets on disk: the UTF-8 of its Windows-1252
// reading when that is one plain file name. A name that is empty, "." or "..",
// or holds "/", "\" or a NUL byte cannot be, and gets a name of its own: its
// "%", "/", "\" and NUL bytes written as %25, %2F, %5C and %00, "." as %2E,
// ".." as %2E%2E and the empty name as %EMPTY. No mapped name holds a
// separator or names a folder's own or parent entry.
//
// Under the Windows rules these are escaped too: the bytes Windows refuses in
// a name (< > : " | ? * and the control bytes 01 to 1F, with "%" as above),
// a trailing dot or space (only that last byte: "a." -> "a%2E"), and the
// first letter of a device name (CON, PRN, AUX, NUL, COM1-COM9, LPT1-LPT9 in
// any case, alone or before an extension: "con.txt" -> "%63on.txt").
//
// A name longer than MaxNameBytes keeps its extension (from its last dot that
// is not its first byte, when that part is at most 32 bytes) and as much of
// what comes before it as fits, cut between characters, followed by "~" and
// eight hexadecimal digits of a hash (32-bit FNV-1a) of the whole name: the
// same name always gets the same short one, and two names that start alike
// get different ones.
std::string safeFileName(std::string_view archiveName, NameRules rules = NativeNameRules);

// `name` with `~suffix` before its extension ("l01.dat", 2 -> "l01~2.dat"),
// shortened as safeFileName shortens, so that it stays within MaxNameBytes.
std::string nameWithSuffix(std::string_view name, unsigned suffix);

// Hands out the names of one folder's entries so that no two are the same: a
// name already given goes out as NAME~2.EXT, or ~3 and so on, the first of
// these not given yet. Under the Windows rules names that differ only in the
// case of their letters (those Windows-1252 has) are the same.
class SiblingNames {
public:
    explicit SiblingNames(NameRules rules = NativeNameRules) : rules_(rules) {}
    std::string claim(std::string name);

private:
    std::string key(std::string_view name) const;

    NameRules rules_;
    // Keyed by the archive's names, so hashed with a key of this process's
    // own: names chosen to share a bucket would make naming a folder take
    // time that grows with the square of its entries.
    std::unordered_set<std::string, KeyedNameHash> given_;
    // Where the search for a free suffix of a name goes on, so that many
    // entries of one name cost no more than as many distinct names.
    std::unordered_map<std::string, unsigned, KeyedNameHash> nextSuffix_;
};

} // namespace tarnvik
