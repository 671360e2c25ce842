#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tarnvik {

// Archive names are bytes. They are shown as Windows-1252 text, with the five
// bytes that code page leaves unassigned (81, 8D, 8F, 90, 9D) standing for the
// code points of the same value, so that every byte has its own character.
char32_t windows1252CodePoint(unsigned char byte);
std::string windows1252ToUtf8(std::string_view bytes);
// The other way: the bytes of UTF-8 text, or nullopt where the text is not
// UTF-8 or holds a character the code page lacks (which no name can hold).
std::optional<std::string> windows1252FromUtf8(std::string_view utf8);

} // namespace tarnvik
