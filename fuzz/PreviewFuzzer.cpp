/*
 * Runs each fuzzer input through exercisePreview; exceptions escape uncaught.
 */
#include "PreviewExercise.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    tarnvik::fuzz::exercisePreview(data, size);
    return 0;
}
