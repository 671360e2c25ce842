/*
 * Runs each fuzzer input through exerciseArchive as a Data file; exceptions escape uncaught.
 */
#include "ArchiveExercise.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    tarnvik::fuzz::exerciseArchive(tarnvik::ArchiveKind::Data, data, size);
    return 0;
}
