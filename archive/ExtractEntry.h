#pragma once

#include "EntryTree.h"

#include <string>

namespace tarnvik {

class ArchiveFile;

namespace platform {
class Handle;
}

// Copies `location.Size` bytes at `location.Offset` of `archive` to `output`,
// an empty file open for writing, in chunks of at most 61440 bytes: each is
// read whole, then written whole, so a read that comes up short leaves the
// whole chunks before it. Throws ArchiveError "Stream read error" or "Stream
// write error", with the system's reason where it gave one. `outputIsRegular`
// lets the kernel copy into `output`.
void copyEntry(const ArchiveFile& archive, const TEntryLocation& location,
               const platform::Handle& output, bool outputIsRegular);

// Copies the entry into a new file `fileName`, or one emptied, that is not
// the archive. See Archive::ExtractEntry.
void ExtractEntry(const ArchiveFile& archive, const TEntryLocation& location,
                  const std::string& fileName);

} // namespace tarnvik
