/*
 * Runs each fuzzer input through exerciseExtraction; exceptions escape uncaught.
 */
#include "ExtractionExercise.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    tarnvik::fuzz::exerciseExtraction(data, size);
    return 0;
}
