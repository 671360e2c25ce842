/*
 * Makes the same files on every call, because paths and sizes come from the index and the bytes
 * from a generator with a fixed seed.
 */
#include "MaxBundle.h"

namespace tarnvik::bench {

std::vector<fixture::StoredFile> maxBundleFiles() {
    std::vector<fixture::StoredFile> files;
    std::uint32_t seed = 1;
    for (std::uint32_t i = 0; i < MaxBundleRecords; ++i) {
        std::string path =
            "\\data\\level" + std::to_string(i % 16) + "\\part" + std::to_string(i / 16 % 32);
        if (i % 2)
            path += "\\mesh";
        // No overflow: 65534 * 7919 stays below 2^32. File 1 gets 1775 bytes.
        std::string content(i * 7919 % 2048, '\0');
        for (char& byte : content) {
            seed = seed * 1664525 + 1013904223;
            byte = static_cast<char>(seed >> 24);
        }
        files.push_back({path + "\\file" + std::to_string(i) + ".bin", std::move(content)});
    }
    return files;
}

} // namespace tarnvik::bench
