#pragma once

#include "archive/PathSelection.h"

#include <string>
#include <string_view>

namespace tarnvik::cli {

// Reads a PATH argument as `list` shows paths and returns its names, as
// UTF-8. Empty parts and leading "." parts are dropped, so "./a//b/" reads as
// a, b. Within a name "\\" stands for "\" and "\xNN" for the Windows-1252
// byte NN, so "\x2F" is a "/" inside a name and "\x23" a "#". Throws
// UsageError for any other "\", for a "#" and for a PATH with no name.
EntryPath readPathArgument(std::string_view argument);

// The same for a PATH that may end in "#N", the Nth file of the path, as diff
// and messages name the files of a path that several share.
PathChoice readPathChoice(std::string_view argument);

// The other way, for messages: a path as an argument that reads back to it,
// its "\" doubled, a "/" or "#" inside a name and a leading "." name
// escaped, its control characters shown as \xNN.
std::string writePathArgument(const EntryPath& path);
std::string writePathArgument(const PathChoice& choice);

} // namespace tarnvik::cli
