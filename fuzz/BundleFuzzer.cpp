#include "ArchiveExercise.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    tarnvik::fuzz::exerciseArchive(tarnvik::fuzz::Reader::Bundle, data, size);
    return 0;
}
