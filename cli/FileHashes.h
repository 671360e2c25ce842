#pragma once

#include <string>
#include <vector>

namespace tarnvik {
class Archive;
}

namespace tarnvik::cli {

class Progress;

// The SHA-256 of every file of the archive as 64 hexadecimal digits, by node
// id; empty for folders and for files that run past the end of the archive,
// each of which is reported through `progress` and clears `allHashed`.
std::vector<std::string> hashFiles(const Archive& archive, Progress& progress, bool& allHashed);

} // namespace tarnvik::cli
