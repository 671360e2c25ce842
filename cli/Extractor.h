#pragma once

#include "ExtractionPlan.h"

#include <cstdint>
#include <string>

namespace tarnvik {
class Archive;
}

namespace tarnvik::cli {

class Progress;

struct ExtractionOptions {
    std::string archivePath; // never replaced, whatever `overwrite` says
    std::string outputDir;
    bool overwrite = false;
};

struct ExtractionOutcome {
    std::uint64_t written = 0;
    std::uint64_t notWritten = 0; // skipped or failed, each reported
};

// Carries out a plan below the output folder, making it if it is missing.
// Nothing is written outside it: names come from the plan's safe names, and
// a folder on the way that exists as anything but a real folder (a symbolic
// link, a file) is not gone through. Each file is written under a temporary
// name beside its own and renamed when complete, so a file that fails leaves
// nothing, and an existing file is replaced only when `overwrite` says so,
// and never when it is the archive itself. Every file not written, and every
// renamed entry, is reported.
ExtractionOutcome extractPlan(const Archive& archive, const ExtractionPlan& plan,
                              const ExtractionOptions& options, Progress& progress);

} // namespace tarnvik::cli
