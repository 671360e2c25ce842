#pragma once

#include "EntryTree.h"

#include <string>

namespace tarnvik {

class ArchiveFile;

// Copies `location.Size` bytes at `location.Offset` of `archive` into a new
// file `fileName`, in chunks of at most 61440 bytes. See Archive::ExtractEntry.
void ExtractEntry(const ArchiveFile& archive, const TEntryLocation& location,
                  const std::string& fileName);

} // namespace tarnvik
