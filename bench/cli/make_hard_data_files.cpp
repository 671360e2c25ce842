// Writes the Data files that once made diff and list --hash slow or run out
// of memory, into the folder given:
//   DEEP5K.DAT    folders nested 5,000 deep, each holding a file beside the
//                 next folder (320 KB)
//   DEEP20K.DAT   the same 20,000 deep (1.28 MB)
//   SHARED256.DAT 256 files sharing one 4 MiB block
//   SHARED4K.DAT  4,096 files sharing the same block
// Names are the 16 bytes a record holds, so that every path is as long as
// its depth allows.
#include "fixture/ArchiveImages.h"
#include "fixture/TempDir.h"

#include <cstdint>
#include <exception>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

using namespace tarnvik::fixture;

namespace {

constexpr std::uint32_t SharedBlock = 4u << 20;

std::string deep(std::size_t depth) {
    std::vector<DataRecord> records;
    for (std::size_t level = 0; level < depth; ++level) {
        // A folder of two records, its file and the next folder, whose own
        // records its count carries; the last holds its file alone.
        const std::string number = std::to_string(100000000000000 + level);
        records.push_back(
            {"d" + number, 0, 0, static_cast<std::uint16_t>(level + 1 < depth ? 96 : 64)});
        records.push_back({"f" + number, 8, 1});
    }
    return dataImage(records, 64, "x");
}

std::string shared(std::size_t files) {
    std::string block(SharedBlock, '\0');
    for (std::size_t i = 0; i < block.size(); ++i)
        block[i] = static_cast<char>(i * 7919 >> 8);
    std::vector<DataRecord> records;
    for (std::size_t i = 0; i < files; ++i)
        records.push_back({"copy" + std::to_string(i), 8, SharedBlock});
    return dataImage(records, {}, block);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: " << argv[0] << " FOLDER\n";
        return 2;
    }
    try {
        const std::filesystem::path folder = argv[1];
        writeFile(folder / "DEEP5K.DAT", deep(5000));
        writeFile(folder / "DEEP20K.DAT", deep(20000));
        writeFile(folder / "SHARED256.DAT", shared(256));
        writeFile(folder / "SHARED4K.DAT", shared(4096));
    } catch (const std::exception& error) {
        std::cerr << error.what() << '\n';
        return 1;
    }
    return 0;
}
