#pragma once

#include <string>
#include <string_view>

namespace tarnvik::cli {

// Reads a PATH argument as `list` shows paths and returns it as the lookup
// wants it: names, as UTF-8, joined with "/". Empty parts and leading "."
// parts are dropped, so "./a//b/" reads as "a/b". Within a name "\\" stands
// for "\" and "\xNN" for the Windows-1252 byte NN, so "\x2F" is a "/" inside
// a name. Throws UsageError for any other "\" and for a PATH with no name.
std::string readPathArgument(std::string_view argument);

// The other way, for messages: a lookup path as an argument that reads back to
// it, its "\" doubled, its control characters shown as \xNN, and a "/" that
// reading would drop and a leading "." part escaped.
std::string writePathArgument(std::string_view path);

} // namespace tarnvik::cli
