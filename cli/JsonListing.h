#pragma once

#include "archive/EntryTree.h"

#include <ostream>
#include <span>
#include <string>

namespace tarnvik::cli {

// JSON Lines, one object per node below the root in tree pre-order:
//   {"depth":1,"name":"data","kind":"folder"}
//   {"depth":3,"name":"l01.dat","kind":"file","size":5,"offset":24}
// Each line holds the node's own name only, so the output grows with the
// number of nodes, not with their depth. With `hashes` (one per node, by id;
// empty where there is none) a file's line ends in "sha256":"<64 hex digits>".
void writeJsonListing(const EntryTree& tree, std::ostream& out,
                      std::span<const std::string> hashes = {});

} // namespace tarnvik::cli
