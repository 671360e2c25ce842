#pragma once

#include "archive/DataFileReader.h"

#include <ostream>

namespace tarnvik::cli {

// A Data file's records come in listing order, so it is listed as it is read,
// in constant memory: the same bytes as the listings of its tree.
void writeDataFileListing(const DataFileReader& reader, bool json, std::ostream& out);

} // namespace tarnvik::cli
