#pragma once

#include "archive/ExtractionPlan.h"

#include <ostream>
#include <string>

namespace tarnvik {
class Archive;
}

namespace tarnvik::cli {

class Progress;

struct ExtractionOptions {
    std::string outputDir;
    bool overwrite = false;
    // Where each file's path is listed once it is written, if anywhere.
    std::ostream* listing = nullptr;
};

// Extracts the plan below the output folder with the library's engine,
// answering for the user, who is never asked: a file in the way is kept and
// its entry skipped unless `overwrite` says to replace it. Every entry that
// is renamed or not written is reported through `progress`. While it runs,
// SIGINT and SIGTERM remove a partial file before they end the tool. Returns
// whether every file was written.
bool extractToFolder(const Archive& archive, const ExtractionPlan& plan,
                     const ExtractionOptions& options, Progress& progress);

} // namespace tarnvik::cli
