#include "ArchiveExercise.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    tarnvik::fuzz::exerciseArchive(tarnvik::fuzz::Reader::DataFile, data, size);
    return 0;
}
