#pragma once

#include "archive/PathSelection.h"

#include <string>
#include <string_view>

namespace tarnvik::cli {

// Reads a PATH argument as `list` shows paths and returns its names, as
// UTF-8. Empty parts and leading "." parts are dropped, so "./a//b/" reads as
// a, b. Within a name "\\" stands for "\" and "\xNN" for the Windows-1252
// byte NN, so "\x2F" is a "/" inside a name. Throws UsageError for any other
// "\" and for a PATH with no name.
EntryPath readPathArgument(std::string_view argument);

// The other way, for messages: a path as an argument that reads back to it,
// its "\" doubled, a "/" or "#" inside a name and a leading "." name
// escaped, its control characters shown as \xNN.
std::string writePathArgument(const EntryPath& path);

} // namespace tarnvik::cli
