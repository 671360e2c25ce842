#include "ListCommand.h"

#include "ArchiveStatus.h"
#include "CommandLine.h"
#include "DataFileListing.h"
#include "FileHashes.h"
#include "JsonListing.h"
#include "Progress.h"
#include "TextListing.h"
#include "archive/Archive.h"
#include "archive/ArchiveError.h"
#include "archive/ArchiveFile.h"
#include "archive/DataFileReader.h"
#include "archive/EntryHash.h"

#include <algorithm>
#include <string>
#include <vector>

namespace tarnvik::cli {

namespace {

// A Data file's records come in listing order, so it is listed as its
// directory is read, without a tree, in memory that does not grow with the
// records. The directory is read through once first, so that a warning that
// it ends early still comes before the listing. (A listing with hashes
// reports the files it cannot hash, by path, before it starts: it takes the
// tree.)
int listDataFile(const CommandLine& line, std::ostream& out, Progress& progress) {
    try {
        const ArchiveFile file(line.archive);
        const DataFileReader reader(file);
        const int status = directoryStatus(reader.checkDirectory(), progress);
        writeDataFileListing(reader, line.json, out);
        return std::max(status, outputStatus(out, progress));
    } catch (const ArchiveError& error) {
        progress.report(error.withReason());
        return CannotOpen;
    }
}

int listTree(const CommandLine& line, const Archive& archive, std::ostream& out,
             Progress& progress) {
    bool allHashed = true;
    std::vector<std::string> hashes;
    if (line.hash) {
        hashes.resize(archive.tree().size());
        allHashed = hashFiles(archive, progress,
                              [&](NodeId id, const Sha256& hash) { hashes[id] = toHex(hash); });
    }
    if (line.json)
        writeJsonListing(archive.tree(), out, hashes);
    else
        writeTextListing(archive.tree(), out, hashes);
    return std::max<int>(allHashed ? Success : Incomplete, outputStatus(out, progress));
}

} // namespace

int listArchive(const CommandLine& line, std::ostream& out, Progress& progress) {
    if (line.kind == ArchiveKind::Data && !line.hash)
        return listDataFile(line, out, progress);
    Archive archive;
    const int status = openArchive(line, archive, progress);
    if (status == CannotOpen)
        return status;
    return std::max(status, listTree(line, archive, out, progress));
}

} // namespace tarnvik::cli
