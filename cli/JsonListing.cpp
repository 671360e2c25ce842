/*
 * Builds each entry's line straight in the output buffer's text, with one lineDone for each;
 * finish flushes the buffer after the last entry.
 */
#include "JsonListing.h"

#include "NameText.h"
#include "PreOrderListing.h"

#include <charconv>
#include <string>

namespace tarnvik::cli {

namespace {

void appendNumber(std::string& out, std::uint64_t value) {
    // The largest 64-bit value, 18446744073709551615, has 20 digits, so to_chars has room for any
    // value. It writes no terminator, hence the append up to `end`.
    char digits[20];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    out.append(digits, end);
}

} // namespace

JsonListing::JsonListing(std::ostream& out) : buffer_(out) {}

void JsonListing::entry(std::uint32_t depth, std::string_view name, const TEntryLocation* location,
                        std::string_view hash) {
    std::string& text = buffer_.text();
    text += "{\"depth\":";
    appendNumber(text, depth);
    text += ",\"name\":\"";
    appendJsonName(text, name);
    // The name's string is still open here: both branches begin with its closing quote.
    if (location) {
        text += "\",\"kind\":\"file\",\"size\":";
        appendNumber(text, location->Size);
        text += ",\"offset\":";
        appendNumber(text, location->Offset);
        if (!hash.empty()) {
            text += ",\"sha256\":\"";
            // The hash goes in unescaped, so it must hold nothing that JSON would escape, as hex
            // digits do.
            text += hash;
            text += '"';
        }
        text += "}\n";
    } else {
        text += "\",\"kind\":\"folder\"}\n";
    }
    buffer_.lineDone();
}

void JsonListing::finish() {
    buffer_.flush();
}

void writeJsonListing(const EntryTree& tree, std::ostream& out,
                      std::span<const std::string> hashes) {
    JsonListing listing(out);
    listInPreOrder(tree, hashes, listing);
}

} // namespace tarnvik::cli
