#include "JsonListing.h"

#include "NameText.h"
#include "PreOrder.h"

#include <string>

namespace tarnvik::cli {

void writeJsonListing(const EntryTree& tree, std::ostream& out) {
    std::string line;
    visitPreOrder(tree, [&](NodeId id, std::uint32_t depth) {
        line = "{\"depth\":";
        line += std::to_string(depth);
        line += ",\"name\":\"";
        appendJsonName(line, tree.text(id));
        const TEntryLocation* location = tree.location(id);
        if (location) {
            line += "\",\"kind\":\"file\",\"size\":";
            line += std::to_string(location->Size);
            line += ",\"offset\":";
            line += std::to_string(location->Offset);
            line += "}\n";
        } else {
            line += "\",\"kind\":\"folder\"}\n";
        }
        out << line;
        return location == nullptr;
    });
}

} // namespace tarnvik::cli
