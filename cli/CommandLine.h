#pragma once

#include "archive/ArchiveKind.h"

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace tarnvik::cli {

enum class Command { Help, Version, List, Extract };

// What the user asked for, checked: a list or extract command always has an
// archive and its kind.
struct CommandLine {
    Command command = Command::Help;
    ArchiveKind kind = ArchiveKind::Bundle;
    bool json = false;
    std::string outputDir = ".";
    bool overwrite = false;
    std::string archive;
    std::vector<std::string> paths;
};

// A command line that asks for nothing this tool does; the message says why.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// `args` are the arguments after the program name. Throws UsageError.
CommandLine parseCommandLine(const std::vector<std::string>& args);

std::string_view usageText();
std::string_view helpText();

} // namespace tarnvik::cli
