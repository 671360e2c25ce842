#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace tarnvik::cli::test {

// Everything below `root`, sorted: "path/" for a folder, "path=bytes" for a
// file, "path -> target" for a symbolic link, which is not followed, and
// "path (special)" for anything else, which is not opened.
std::vector<std::string> diskListing(const std::filesystem::path& root);

} // namespace tarnvik::cli::test
