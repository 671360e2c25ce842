#pragma once

#include "archive/FolderComparison.h"

#include <ostream>

namespace tarnvik::cli {

// What replace --from does, or with --dry-run would do, on stdout: a line
// for each entry replaced ("replace"), each left as it was ("same") and each
// file no entry is written as ("no entry"), then a line of totals; with
// `json`, JSON Lines and no totals.
void writeFolderReport(const EntryTree& tree, const FolderComparison& comparison, bool dryRun,
                       bool json, std::ostream& out);

} // namespace tarnvik::cli
