#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tarnvik {

enum class ArchiveKind { Bundle, Data };

// The kind a file name stands for: BUNDLE.nnn (any case) is a Bundle archive,
// a name ending in .dat (any case) a Data file; any other name stands for none.
std::optional<ArchiveKind> archiveKindFromName(std::string_view path);

// The value of --kind: "bundle" or "data".
std::optional<ArchiveKind> archiveKindFromOption(std::string_view value);

// What the user is told when a name stands for no kind and no kind was given
// with `option`; `shownName` is the name as the caller prints it.
std::string unknownKindMessage(std::string_view shownName, std::string_view option = "--kind");

} // namespace tarnvik
