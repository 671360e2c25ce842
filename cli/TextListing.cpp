#include "TextListing.h"

#include "NameText.h"
#include "PreOrder.h"

#include <cstdio>
#include <string>

namespace tarnvik::cli {

namespace {

constexpr std::string_view Heading = "      Size    Offset  Path\n";
constexpr std::string_view NoLocation = "                      ";

std::string counted(std::uint64_t count, std::string_view noun) {
    return std::to_string(count) + ' ' + std::string(noun) + (count == 1 ? "" : "s");
}

} // namespace

void writeTextListing(const EntryTree& tree, std::ostream& out) {
    out << Heading;
    std::uint64_t files = 0;
    std::uint64_t folders = 0;
    std::uint64_t bytes = 0;
    // The path of the folder at each depth is a prefix of `path`.
    std::string path;
    std::vector<std::size_t> folderPathLength{0};
    std::string line;
    visitPreOrder(tree, [&](NodeId id, std::uint32_t depth) {
        path.resize(folderPathLength[depth - 1]);
        appendShownName(path, tree.text(id));
        line.clear();
        const TEntryLocation* location = tree.location(id);
        if (location) {
            char columns[32];
            std::snprintf(columns, sizeof columns, "%10u  %08X  ", unsigned{location->Size},
                          unsigned{location->Offset});
            line += columns;
            ++files;
            bytes += location->Size;
        } else {
            path += '/';
            folderPathLength.resize(depth + 1);
            folderPathLength[depth] = path.size();
            line += NoLocation;
            ++folders;
        }
        line += path;
        line += '\n';
        out << line;
        return location == nullptr;
    });
    out << counted(files, "file") << ", " << counted(folders, "folder") << ", "
        << counted(bytes, "byte") << '\n';
}

} // namespace tarnvik::cli
