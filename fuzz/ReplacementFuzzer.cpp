/*
 * Passes each fuzzer input on; an exception that escapes is the finding.
 */
#include "ReplacementExercise.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    tarnvik::fuzz::exerciseReplacement(data, size);
    return 0;
}
