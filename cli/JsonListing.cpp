#include "JsonListing.h"

#include "NameText.h"
#include "OutputBuffer.h"
#include "archive/PreOrder.h"

#include <charconv>
#include <string>

namespace tarnvik::cli {

namespace {

void appendNumber(std::string& out, std::uint64_t value) {
    char digits[20];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    out.append(digits, end);
}

} // namespace

void writeJsonListing(const EntryTree& tree, std::ostream& out,
                      std::span<const std::string> hashes) {
    OutputBuffer buffer(out);
    std::string& text = buffer.text();
    visitPreOrder(tree, [&](NodeId id, std::uint32_t depth) {
        text += "{\"depth\":";
        appendNumber(text, depth);
        text += ",\"name\":\"";
        appendJsonName(text, tree.text(id));
        const TEntryLocation* location = tree.location(id);
        if (location) {
            text += "\",\"kind\":\"file\",\"size\":";
            appendNumber(text, location->Size);
            text += ",\"offset\":";
            appendNumber(text, location->Offset);
            if (!hashes.empty() && !hashes[id].empty()) {
                text += ",\"sha256\":\"";
                text += hashes[id];
                text += '"';
            }
            text += "}\n";
        } else {
            text += "\",\"kind\":\"folder\"}\n";
        }
        buffer.lineDone();
        return location == nullptr;
    });
    buffer.flush();
}

} // namespace tarnvik::cli
