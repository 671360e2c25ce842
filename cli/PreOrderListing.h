#pragma once

#include "archive/EntryTree.h"
#include "archive/PreOrder.h"

#include <span>
#include <string>
#include <string_view>

namespace tarnvik::cli {

// Gives `listing` (a TextListing or a JsonListing) every node below the
// root in the tree's pre-order, with its depth and, where `hashes` holds one
// per node (by id), its hash; then finishes it. A template rather than an
// interface, so that the call made for each node stays inline.
template <class Listing>
void listInPreOrder(const EntryTree& tree, std::span<const std::string> hashes, Listing& listing) {
    visitPreOrder(tree, [&](NodeId id, std::uint32_t depth) {
        const TEntryLocation* location = tree.location(id);
        listing.entry(depth, tree.text(id), location,
                      hashes.empty() ? std::string_view() : hashes[id]);
        return location == nullptr;
    });
    listing.finish();
}

} // namespace tarnvik::cli
