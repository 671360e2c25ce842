#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace tarnvik::cli::test {

struct ToolRun {
    int status = -1;
    std::string out;
    std::string err;
};

// Runs the built tarnvik-cli with `args` in the folder `workDir`, with no
// input, and collects what it printed and its exit status.
ToolRun runTool(const std::vector<std::string>& args, const std::filesystem::path& workDir);

} // namespace tarnvik::cli::test
