#pragma once

#include "archive/EntryTree.h"

#include <QString>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// How names and numbers of entries read on screen.
namespace tarnvik::ui {

// An archive name as Windows-1252 text, every byte its own character.
QString displayName(std::string_view bytes);
// A name, a path or a message as one line, written as the command-line tool
// writes it: each control character (C0, DEL, and the C1 code points that
// the bytes 81, 8D, 8F, 90 and 9D stand for) as \xNN, so that a name can
// neither break the line it is on nor hide what follows it.
QString shownText(const QString& text);
// A file or folder on the disk so, with the system's separators, whichever
// the path was written with. (An entry's path in an archive is no path on
// the disk and keeps its own.)
QString shownPath(const QString& path);
// An archive name so: its display name on one line.
QString shownName(std::string_view bytes);
// A size in decimal, without grouping.
QString sizeText(std::uint32_t size);
// An offset as exactly eight upper-case hexadecimal digits.
QString offsetText(std::uint32_t offset);
// The names from below the root down to the node, joined by '/'.
QString entryPath(const EntryTree& tree, NodeId node);
// Text typed by the user as archive bytes; none if a character has no byte.
std::optional<std::string> archiveBytes(const QString& text);

} // namespace tarnvik::ui
