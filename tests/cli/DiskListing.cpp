/*
 * Walks a directory tree and flattens it to sorted text lines, file contents included, so that a
 * test can compare two states of a disk with one equality.
 */
#include "DiskListing.h"

#include "fixture/TempDir.h"

#include <algorithm>

namespace tarnvik::cli::test {

std::vector<std::string> diskListing(const std::filesystem::path& root) {
    std::vector<std::string> lines;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        const std::string path = entry.path().lexically_relative(root).generic_string();
        // The link test comes first because is_directory and is_regular_file follow a link and
        // would describe its target.
        if (entry.is_symlink())
            lines.push_back(path + " -> " + std::filesystem::read_symlink(entry.path()).string());
        else if (entry.is_directory())
            lines.push_back(path + "/");
        else if (entry.is_regular_file())
            lines.push_back(path + "=" + fixture::readFile(entry.path()));
        else
            lines.push_back(path + " (special)");
    }
    std::sort(lines.begin(), lines.end());
    return lines;
}

} // namespace tarnvik::cli::test
