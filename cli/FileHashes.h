#pragma once

#include "archive/EntryTree.h"
#include "archive/Sha256.h"

#include <functional>

namespace tarnvik {
class Archive;
}

namespace tarnvik::cli {

class Progress;

// Gives the SHA-256 of every file of the archive to `hashed`, once a file, in
// order of where their bytes lie. A file that runs past the end of the
// archive is reported through `progress` instead, in node order; returns
// whether every file was hashed.
bool hashFiles(const Archive& archive, Progress& progress,
               const std::function<void(NodeId, const Sha256&)>& hashed);

} // namespace tarnvik::cli
