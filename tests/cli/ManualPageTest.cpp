// The manual page is the tool's full reference and --help its summary: the
// options of the one's synopsis are those of the other's usage lines, and
// the options the one describes are those the other lists.

#include "cli/Cli.h"

#include <cctype>
#include <cstring>
#include <fstream>
#include <gtest/gtest.h>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

using Options = std::set<std::string>;

// The options a text names in its synopsis, and those it describes one by
// one.
struct Documented {
    Options synopsis;
    Options described;
};

// The options named in `text`: "-o", "--kind-old", "--output" of "--output=DIR".
// An option starts the text or follows a space, "[", "(", "|" or ",".
void addOptions(Options& options, const std::string& text) {
    const auto isLetter = [](char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; };
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (text[at] != '-' || (at > 0 && !std::strchr(" \t[(|,", text[at - 1])))
            continue;
        const std::size_t name = at + (at + 1 < text.size() && text[at + 1] == '-' ? 2 : 1);
        if (name >= text.size() || !isLetter(text[name]))
            continue;
        std::size_t end = name;
        while (end < text.size() && (isLetter(text[end]) || text[end] == '-'))
            ++end;
        options.insert(text.substr(at, end - at));
        at = end;
    }
}

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// --help: the usage lines, up to the first empty line, and the head of each
// entry of "Options:" (what comes before the gap that opens its description).
Documented help() {
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(tarnvik::cli::runCli({"--help"}, out, err, false), 0);
    Documented options;
    enum { Usage, Between, List, After } part = Usage;
    for (const std::string& line : linesOf(out.str())) {
        if (part == Usage && line.empty())
            part = Between;
        else if (part == Between && line == "Options:")
            part = List;
        else if (part == List && line.empty())
            part = After;
        if (part == Usage)
            addOptions(options.synopsis, line);
        else if (part == List && line.starts_with("  -"))
            addOptions(options.described, line.substr(0, line.find("  ", 2)));
    }
    return options;
}

// The line as it reads: without roff's font changes, "\-" as "-".
std::string plainRoff(const std::string& line) {
    std::string plain;
    for (std::size_t at = 0; at < line.size(); ++at) {
        if (line.compare(at, 2, "\\-") == 0) {
            plain += '-';
            ++at;
        } else if (line.compare(at, 2, "\\f") == 0 && at + 2 < line.size() &&
                   std::strchr("BIRP", line[at + 2])) {
            at += 2;
        } else {
            plain += line[at];
        }
    }
    return plain;
}

// The manual page: its SYNOPSIS, and the head of each entry of OPTIONS (the
// line after .TP).
Documented manualPage() {
    std::ifstream in(TARNVIK_MANUAL_PAGE);
    EXPECT_TRUE(in) << TARNVIK_MANUAL_PAGE;
    std::stringstream page;
    page << in.rdbuf();
    Documented options;
    std::string section;
    bool head = false;
    for (const std::string& line : linesOf(page.str())) {
        if (line.starts_with(".SH ")) {
            section = line.substr(4);
            continue;
        }
        if (section == "SYNOPSIS")
            addOptions(options.synopsis, plainRoff(line));
        else if (section == "OPTIONS" && head)
            addOptions(options.described, plainRoff(line));
        head = line == ".TP";
    }
    return options;
}

std::string missing(const Options& from, const Options& in) {
    std::string names;
    for (const std::string& option : from)
        if (!in.contains(option))
            names += ' ' + option;
    return names;
}

TEST(ManualPage, NamesTheOptionsHelpNamesAndNoOthers) {
    const Documented summary = help();
    const Documented reference = manualPage();
    // All four were read: the last options of each are there.
    for (const Options* options :
         {&summary.synopsis, &summary.described, &reference.synopsis, &reference.described})
        EXPECT_TRUE(options->contains("--help") && options->contains("--version"));
    EXPECT_EQ(missing(summary.synopsis, reference.synopsis), "")
        << "in the usage of --help, not in the manual page's SYNOPSIS";
    EXPECT_EQ(missing(reference.synopsis, summary.synopsis), "")
        << "in the manual page's SYNOPSIS, not in the usage of --help";
    EXPECT_EQ(missing(summary.described, reference.described), "")
        << "listed by --help, not described in the manual page's OPTIONS";
    EXPECT_EQ(missing(reference.described, summary.described), "")
        << "described in the manual page's OPTIONS, not listed by --help";
}

} // namespace
