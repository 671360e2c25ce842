#pragma once

#include "ExtractionPlan.h"

#include <cstdint>
#include <string>

namespace tarnvik {
class Archive;
}

namespace tarnvik::cli {

class Progress;

struct ExtractionOutcome {
    std::uint64_t written = 0;
    std::uint64_t notWritten = 0; // skipped or failed, each reported
};

// Carries out a plan below `outputDir`, making that folder if it is missing.
// Nothing is written outside it: names come from the plan's safe names, and
// a folder on the way that exists as anything but a real folder (a symbolic
// link, a file) is not gone through. Each file is written under a temporary
// name beside its own and renamed when complete, so a file that fails leaves
// nothing, and an existing file is replaced only when `overwrite` says so.
// Every file not written, and every renamed entry, is reported.
ExtractionOutcome extractPlan(const Archive& archive, const ExtractionPlan& plan,
                              const std::string& outputDir, bool overwrite, Progress& progress);

} // namespace tarnvik::cli
