#include "TextListing.h"

#include "NameText.h"
#include "PreOrderListing.h"

#include <algorithm>
#include <span>
#include <string>

namespace tarnvik::cli {

namespace {

constexpr std::string_view Heading = "      Size    Offset  Path\n";
constexpr std::string_view NoLocation = "                      ";
constexpr std::string_view HashedHeading = "      Size    Offset  SHA-256                          "
                                           "                                 Path\n";
// Where a node has no hash: 64 columns and the two between it and the path.
constexpr std::string_view NoHash =
    "                                                                  ";
// A longer path loses its leading folders, so that a line's length does not
// grow with the depth of the tree.
constexpr std::size_t MaxPathLength = 256;

// "  size  OFFSET  ": the size right-aligned in ten columns, the offset as
// eight upper-case hexadecimal digits.
void appendLocation(std::string& out, const TEntryLocation& location) {
    out.append(22, ' ');
    char* columns = out.data() + out.size() - 22;
    std::uint32_t size = location.Size;
    int i = 9;
    do {
        columns[i--] = static_cast<char>('0' + size % 10);
        size /= 10;
    } while (size != 0);
    for (int digit = 0; digit < 8; ++digit)
        columns[12 + digit] = "0123456789ABCDEF"[location.Offset >> (28 - 4 * digit) & 0xF];
}

// Appends `path`, or when it is longer than MaxPathLength, "\[N]/" and the
// path below the N leading folders left out, keeping as much as fits and at
// least the last name. `folderEnds[k]` is where the folder at depth k ends in
// `path`, for each folder above the entry. The left-out folders are the path
// of the last folder line of depth N before, as the listing is in tree order;
// a "\" followed by "[" cannot come from a name, which shows "\" as "\\".
void appendPath(std::string& out, const std::string& path,
                std::span<const std::size_t> folderEnds) {
    std::size_t leftOut = 0;
    if (path.size() > MaxPathLength) {
        const auto kept =
            std::lower_bound(folderEnds.begin(), folderEnds.end(), path.size() - MaxPathLength);
        leftOut = std::min<std::size_t>(kept - folderEnds.begin(), folderEnds.size() - 1);
    }
    if (leftOut == 0) {
        out += path;
        return;
    }
    out += "\\[";
    out += std::to_string(leftOut);
    out += "]/";
    out.append(path, folderEnds[leftOut]);
}

std::string counted(std::uint64_t count, std::string_view noun) {
    return std::to_string(count) + ' ' + std::string(noun) + (count == 1 ? "" : "s");
}

} // namespace

TextListing::TextListing(std::ostream& out, bool hashed) : buffer_(out), hashed_(hashed) {
    buffer_.text() += hashed ? HashedHeading : Heading;
}

void TextListing::entry(std::uint32_t depth, std::string_view name, const TEntryLocation* location,
                        std::string_view hash) {
    std::string& text = buffer_.text();
    path_.resize(folderPathLength_[depth - 1]);
    appendListedName(path_, name);
    if (location) {
        appendLocation(text, *location);
        ++files_;
        bytes_ += location->Size;
    } else {
        path_ += '/';
        folderPathLength_.resize(depth + 1);
        folderPathLength_[depth] = path_.size();
        text += NoLocation;
        ++folders_;
    }
    if (hashed_) {
        if (hash.empty()) {
            text += NoHash;
        } else {
            text += hash;
            text += "  ";
        }
    }
    appendPath(text, path_, std::span(folderPathLength_).first(depth));
    text += '\n';
    buffer_.lineDone();
}

void TextListing::finish() {
    buffer_.text() += counted(files_, "file") + ", " + counted(folders_, "folder") + ", " +
                      counted(bytes_, "byte") + '\n';
    buffer_.flush();
}

void writeTextListing(const EntryTree& tree, std::ostream& out,
                      std::span<const std::string> hashes) {
    TextListing listing(out, !hashes.empty());
    listInPreOrder(tree, hashes, listing);
}

} // namespace tarnvik::cli
