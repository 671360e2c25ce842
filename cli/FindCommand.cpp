/*
 * Searches archives for entry names that match a pattern and prints one line per match. A folder
 * on the command line is walked for archives, and another path is taken as an archive itself; both
 * lead to Search, which converts the pattern once, loads one archive at a time and collects output
 * in a buffer. Problems are reported and the search goes on. The status call must come last, as it
 * writes out what the buffer still holds.
 */
#include "FindCommand.h"

#include "ArchiveWalk.h"
#include "CommandLine.h"
#include "ListedPath.h"
#include "NameText.h"
#include "OutputBuffer.h"
#include "Progress.h"
#include "archive/Archive.h"
#include "archive/ArchiveError.h"
#include "archive/EntryFinder.h"
#include "archive/Platform.h"
#include "archive/PreOrder.h"
#include "archive/Windows1252.h"

#include <charconv>

namespace tarnvik::cli {

namespace {

enum ExitStatus { Matched = 0, NothingMatched = 1, Trouble = 2 };

void appendNumber(std::string& out, std::uint64_t value) {
    // The largest 64-bit value, 18446744073709551615, has exactly 20 digits, so the conversion
    // cannot run out of room.
    char digits[20];
    out.append(digits, std::to_chars(digits, digits + sizeof digits, value).ptr);
}

// Takes four bits at a time from the top, shifting by 28, 24 and so on down to 0, so leading zeros
// stay: 4096 becomes 00001000.
void appendOffset(std::string& out, std::uint32_t offset) {
    for (int digit = 0; digit < 8; ++digit)
        out += "0123456789ABCDEF"[offset >> (28 - 4 * digit) & 0xF];
}

class Search {
public:
    Search(const CommandLine& line, std::ostream& out, Progress& progress)
        : json_(line.json), out_(out), buffer_(out), progress_(progress) {
        // Names are compared in Windows-1252, so the pattern is converted from UTF-8 once for the
        // whole search.
        if (const std::optional<std::string> bytes = windows1252FromUtf8(line.pattern))
            pattern_.emplace(*bytes);
    }

    void searchArchive(const std::string& path, ArchiveKind kind) {
        // Loading comes before the look at the pattern, so an unreadable archive is reported even
        // when the pattern can match nothing.
        Archive archive;
        try {
            const LoadResult loaded = archive.Load(path, kind);
            // The entries that were read are still searched, but fail has noted the trouble, so
            // the exit status is 2 even with matches.
            if (!loaded.complete)
                fail(path + ": the directory ends early: " + std::to_string(loaded.recordsRead) +
                     " of " + std::to_string(loaded.recordsExpected) +
                     " records read; searched those");
        } catch (const ArchiveError& error) {
            fail(error.withReason());
            return;
        }
        // Text the code page cannot hold is in no name.
        if (!pattern_)
            return;
        // Prepared once per archive in the form the output needs, as each match repeats it.
        std::string shownArchive;
        if (json_)
            appendJsonText(shownArchive, path);
        else
            appendListedFile(shownArchive, path);
        const EntryTree& tree = archive.tree();
        visitPreOrder(tree, [&](NodeId id, std::uint32_t) {
            if (pattern_->matches(tree.text(id))) {
                matched_ = true;
                print(shownArchive, tree, id);
            }
            // The answer depends on the kind alone, so a folder whose name matches is treated like
            // one whose name does not.
            return tree.kind(id) == ekFolder;
        });
    }

    void fail(const std::string& message) {
        // Matches found so far leave the buffer before the message, which keeps the two in order
        // on a terminal.
        buffer_.flush();
        progress_.report(message);
        trouble_ = true;
    }

    int status() {
        buffer_.flush();
        out_.flush();
        // Tested only after both flushes, since a write error may show up no earlier.
        if (!out_)
            fail("Stream write error");
        // Trouble outranks a match, as the results may lack something.
        return trouble_ ? Trouble : matched_ ? Matched : NothingMatched;
    }

private:
    // ARCHIVE: PATH  (size N, offset XXXXXXXX), or for a folder ARCHIVE: PATH/.
    // The path is written as list writes it, so it reads back as a PATH.
    void print(const std::string& shownArchive, const EntryTree& tree, NodeId id) {
        std::string& text = buffer_.text();
        const TEntryLocation* location = tree.location(id);
        if (json_) {
            text += "{\"archive\":\"";
            text += shownArchive;
            text += "\",\"path\":\"";
            appendJsonText(text, listedPath(tree, id));
            // This piece begins with the quote that closes the path, and so does the one for a
            // folder. The offset is decimal in JSON and hexadecimal in text: 4096 here, 00001000
            // there.
            if (location) {
                text += "\",\"kind\":\"file\",\"size\":";
                appendNumber(text, location->Size);
                text += ",\"offset\":";
                appendNumber(text, location->Offset);
                text += "}\n";
            } else {
                text += "\",\"kind\":\"folder\"}\n";
            }
        } else {
            text += shownArchive;
            text += ": ";
            text += listedPath(tree, id);
            if (location) {
                text += "  (size ";
                appendNumber(text, location->Size);
                text += ", offset ";
                appendOffset(text, location->Offset);
                text += ")\n";
            } else {
                text += "/\n";
            }
        }
        buffer_.lineDone();
    }

    // Empty when the pattern has a character outside the code page.
    std::optional<NamePattern> pattern_;
    bool json_;
    std::ostream& out_;
    OutputBuffer buffer_;
    Progress& progress_;
    bool matched_ = false;
    bool trouble_ = false;
};

} // namespace

int findInArchives(const CommandLine& line, std::ostream& out, Progress& progress) {
    Search search(line, out, progress);
    for (const std::string& searched : line.searched) {
        const std::filesystem::path path = platform::pathFromUtf8(searched);
        std::error_code error;
        // A path that does not exist is no folder either, so it goes on to the archive branch,
        // where loading it reports the error.
        if (std::filesystem::is_directory(path, error)) {
            walkArchives(
                path, line.givenKind,
                [&](const std::filesystem::path& archive, ArchiveKind kind) {
                    search.searchArchive(platform::utf8FromPath(archive), kind);
                },
                [&](const std::filesystem::path& folder, std::error_code reason) {
                    search.fail("Cannot open folder " + platform::utf8FromPath(folder) + ": " +
                                reason.message());
                });
            continue;
        }
        // A kind given with --kind wins over the name; without either the path is reported and not
        // opened.
        const std::optional<ArchiveKind> kind =
            line.givenKind ? line.givenKind : archiveKindFromName(searched);
        if (kind)
            search.searchArchive(searched, *kind);
        else
            search.fail(unknownKindMessage(searched));
    }
    return search.status();
}

} // namespace tarnvik::cli
