/*
 * Translates between PATH arguments and lists of entry names, in both directions, so that a path
 * printed in a message can be typed back. Reading cuts off a "#N" ending, splits at each "/" and
 * only then undoes the escapes, so an escaped "/" never parts a name. Writing escapes whatever
 * reading would take for syntax.
 */
#include "PathArgument.h"

#include "CommandLine.h"
#include "NameText.h"
#include "archive/Windows1252.h"

#include <charconv>

namespace tarnvik::cli {

namespace {

std::string shownArgument(std::string_view argument) {
    std::string shown;
    appendShownText(shown, argument);
    return shown;
}

// One name between separators, its escapes undone.
void appendUnescapedName(std::string& out, std::string_view name, std::string_view argument) {
    for (std::size_t i = 0; i < name.size(); ++i) {
        if (name[i] == '#')
            throw UsageError("PATH '" + shownArgument(argument) +
                             "': a \"#\" in a name is written \\x23; #N goes at the end");
        if (name[i] != '\\') {
            out += name[i];
            continue;
        }
        if (i + 1 < name.size() && name[i + 1] == '\\') {
            out += '\\';
            ++i;
            continue;
        }
        unsigned byte = 0;
        const char* digits = name.data() + i + 2;
        // The length test comes first, so both digits are read from within the name. Parsing must
        // end after the second: "\x4G" stops after one digit and is refused.
        const bool escape = i + 3 < name.size() && name[i + 1] == 'x' &&
                            std::from_chars(digits, digits + 2, byte, 16).ptr == digits + 2;
        if (!escape && name.substr(i).starts_with("\\["))
            throw UsageError("PATH '" + shownArgument(argument) +
                             "' is a listing's shortened path; give the path in full");
        if (!escape)
            throw UsageError("PATH '" + shownArgument(argument) +
                             "': a \"\\\" in a name is written \"\\\\\", and \"\\x\" takes "
                             "two hexadecimal digits");
        // The byte is one of the archive's, while names here are UTF-8: "\xE9" becomes the two
        // bytes C3 A9.
        out += windows1252ToUtf8(std::string(1, static_cast<char>(byte)));
        i += 3;
    }
}

} // namespace

std::string writePathArgument(const EntryPath& path) {
    std::string written;
    for (std::size_t i = 0; i < path.size(); ++i) {
        if (i != 0)
            written += '/';
        const std::string& name = path[i];
        // Reading drops a leading "." but keeps "\x2E", because it compares the name before
        // undoing escapes.
        if (i == 0 && name == ".") {
            written += "\\x2E";
            continue;
        }
        for (const char c : name) {
            if (c == '\\')
                written += "\\\\";
            else if (c == '/')
                written += "\\x2F";
            else if (c == '#')
                written += "\\x23";
            else
                written += c;
        }
    }
    // Control characters are escaped last, so the "\" of their \xNN is not doubled by the loop
    // above.
    return shownArgument(written);
}

std::string writePathArgument(const PathChoice& choice) {
    std::string written = writePathArgument(choice.path);
    if (choice.file != 0)
        written += '#' + std::to_string(choice.file);
    return written;
}

PathChoice readPathChoice(std::string_view argument) {
    // Only the last "#" can begin a number; an earlier one stays in the path and is refused there,
    // as in "a#b#2".
    const auto hash = argument.rfind('#');
    if (hash == std::string_view::npos)
        return {readPathArgument(argument)};
    PathChoice choice;
    const std::string_view number = argument.substr(hash + 1);
    const auto [end, error] =
        std::from_chars(number.data(), number.data() + number.size(), choice.file);
    // The number must be all digits to the end and fit its type, so "a#", "a#2x" and "a#0" are all
    // refused.
    if (number.empty() || error != std::errc() || end != number.data() + number.size() ||
        choice.file == 0)
        throw UsageError("PATH '" + shownArgument(argument) +
                         "': #N counts from 1; write a \"#\" in a name as \\x23");
    choice.path = readPathArgument(argument.substr(0, hash));
    return choice;
}

EntryPath readPathArgument(std::string_view argument) {
    EntryPath path;
    std::size_t start = 0;
    // An end at the argument's size sets start one past it, which ends the loop; an empty argument
    // still gets one pass and then fails below.
    while (start <= argument.size()) {
        const std::size_t end = std::min(argument.find('/', start), argument.size());
        const std::string_view name = argument.substr(start, end - start);
        start = end + 1;
        // A "." after the first name is kept as a name: "./a/." reads as a, ".".
        if (name.empty() || (path.empty() && name == "."))
            continue;
        appendUnescapedName(path.emplace_back(), name, argument);
    }
    if (path.empty())
        throw UsageError("PATH '" + shownArgument(argument) +
                         "' names no entry; give no PATH to extract everything");
    return path;
}

} // namespace tarnvik::cli
