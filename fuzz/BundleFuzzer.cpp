/*
 * Runs each fuzzer input through exerciseArchive as a Bundle; exceptions escape uncaught.
 */
#include "ArchiveExercise.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    tarnvik::fuzz::exerciseArchive(tarnvik::ArchiveKind::Bundle, data, size);
    return 0;
}
