#pragma once

#include "archive/EntryTree.h"

#include <ostream>

namespace tarnvik::cli {

// JSON Lines, one object per node below the root in tree pre-order:
//   {"depth":1,"name":"data","kind":"folder"}
//   {"depth":3,"name":"l01.dat","kind":"file","size":5,"offset":24}
// Each line holds the node's own name only, so the output grows with the
// number of nodes, not with their depth.
void writeJsonListing(const EntryTree& tree, std::ostream& out);

} // namespace tarnvik::cli
