#pragma once

#include "archive/EntryTree.h"

#include <string>

namespace tarnvik::cli {

// The node's path as the text listing shows it (its names escaped, joined by
// "/"), which reads back to this one entry as a PATH argument.
std::string listedPath(const EntryTree& tree, NodeId id);

} // namespace tarnvik::cli
