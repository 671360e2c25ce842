/*
 * Writes the lists of a folder comparison in a fixed order: entries replaced, entries the same,
 * files without an entry. Entry paths come from EntryNames, while file names pass through
 * shownFile for text or jsonString for JSON.
 */
#include "FolderReport.h"

#include "ListedPath.h"
#include "NameText.h"

namespace tarnvik::cli {

namespace {

std::string jsonString(std::string_view utf8) {
    std::string quoted = "\"";
    appendJsonText(quoted, utf8);
    return quoted + '"';
}

std::string shownFile(std::string_view utf8) {
    std::string text;
    appendShownText(text, utf8);
    return text;
}

// Only 1 takes the singular: 0 gives "0 entries", 1 gives "1 entry".
std::string counted(std::uint64_t count, std::string_view one, std::string_view many) {
    return std::to_string(count) + ' ' + std::string(count == 1 ? one : many);
}

} // namespace

void writeFolderReport(const EntryTree& tree, const FolderComparison& comparison, bool dryRun,
                       bool json, std::ostream& out) {
    // One object names the entries of all the lines, so the occurrence numbers it keeps are not
    // worked out again for each.
    EntryNames names(tree);
    for (const FolderComparison::Differing& replaced : comparison.differing) {
        const std::string path = names(replaced.entry);
        // The old size is read from the tree, which must therefore still hold the sizes from
        // before the replacement. The location is used without a null test, so each entry here has
        // to be a file.
        const std::uint32_t oldSize = tree.location(replaced.entry)->Size;
        if (json)
            out << "{\"change\":\"replace\",\"path\":" << jsonString(path)
                << ",\"file\":" << jsonString(replaced.file) << ",\"old_size\":" << oldSize
                << ",\"new_size\":" << replaced.size << "}\n";
        else if (oldSize != replaced.size)
            out << "replace   " << path << "  (size " << oldSize << " -> " << replaced.size
                << ")\n";
        else
            out << "replace   " << path << "  (same size, other bytes)\n";
    }
    for (const NodeId same : comparison.same) {
        if (json)
            out << "{\"change\":\"same\",\"path\":" << jsonString(names(same)) << "}\n";
        else
            out << "same      " << names(same) << '\n';
    }
    for (const std::string& file : comparison.withoutEntry) {
        if (json)
            out << "{\"change\":\"no-entry\",\"file\":" << jsonString(file) << "}\n";
        else
            out << "no entry  " << shownFile(file) << '\n';
    }
    if (json)
        return;
    // With one entry replaced and two the same, a dry run starts "1 entry to replace, 2 the same,
    // 0 files without an entry".
    out << counted(comparison.differing.size(), "entry", "entries")
        << (dryRun ? " to replace, " : " replaced, ") << comparison.same.size() << " the same, "
        << counted(comparison.withoutEntry.size(), "file", "files") << " without an entry, "
        << counted(comparison.withoutFile, "entry", "entries") << " without a file"
        << (dryRun ? "; nothing written (--dry-run)" : "") << '\n';
}

} // namespace tarnvik::cli
