#pragma once

#include "OutputBuffer.h"
#include "archive/EntryTree.h"

#include <cstdint>
#include <ostream>
#include <span>
#include <string>
#include <string_view>

namespace tarnvik::cli {

// JSON Lines, one object per node below the root in tree pre-order:
//   {"depth":1,"name":"data","kind":"folder"}
//   {"depth":3,"name":"l01.dat","kind":"file","size":5,"offset":24}
// Each line holds the node's own name only, so the output grows with the
// number of nodes, not with their depth. With `hashes` (one per node, by id;
// empty where there is none) a file's line ends in "sha256":"<64 hex digits>".
void writeJsonListing(const EntryTree& tree, std::ostream& out,
                      std::span<const std::string> hashes = {});

// The same lines made one entry at a time, the entries given in the tree's
// pre-order with their depth (1 at the top): a listing without a tree.
class JsonListing {
public:
    explicit JsonListing(std::ostream& out);

    // `location` is null for a folder; `hash` is empty where there is none.
    void entry(std::uint32_t depth, std::string_view name, const TEntryLocation* location,
               std::string_view hash = {});
    void finish();

private:
    OutputBuffer buffer_;
};

} // namespace tarnvik::cli
