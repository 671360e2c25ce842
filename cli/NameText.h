#pragma once

#include <string>
#include <string_view>

namespace tarnvik::cli {

// Archive names are bytes, shown as UTF-8 of their Windows-1252 reading.

// For a terminal or a log: control characters (C0, DEL and the C1 code points
// of bytes 81, 8D, 8F, 90 and 9D) appear as \xNN, NN being the archive's byte,
// so a name can neither break a line nor drive the terminal.
void appendShownName(std::string& out, std::string_view archiveName);
// For the text listing, where a line must read back to one entry: as above,
// and a "\" shows as "\\", a "/" (inside a name) as \x2F and a "#" as \x23,
// as "PATH#N" names the Nth file of a path.
void appendListedName(std::string& out, std::string_view archiveName);
// The same as appendShownName for text that is UTF-8 already, such as a name on
// disk; a byte that is not part of UTF-8 (a name on disk need not be) shows
// as \xNN too.
void appendShownText(std::string& out, std::string_view utf8);
// A path on disk in a line that must read back to one file: as
// appendShownText, and a "\" shows as "\\" where it is not the system's
// separator.
void appendListedFile(std::string& out, std::string_view utf8);

// Inside a JSON string: quote, backslash and the control characters escaped.
void appendJsonName(std::string& out, std::string_view archiveName);
// The same for text that is UTF-8 already, such as a name on disk. A byte that
// is not part of UTF-8 is the text \xNN, so the line stays valid UTF-8.
void appendJsonText(std::string& out, std::string_view utf8);

} // namespace tarnvik::cli
