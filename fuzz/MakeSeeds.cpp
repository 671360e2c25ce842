// Writes the fuzzers' seed corpus: small archives of both kinds, each showing
// one feature of its format, made by the same writer the tests use.
//
//     tarnvik_make_seeds fuzz/corpus

#include "fixture/ArchiveImages.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <utility>
#include <vector>

using namespace tarnvik::fixture;
namespace fs = std::filesystem;

namespace {

using Seeds = std::vector<std::pair<std::string, std::string>>;

// The header-only seed stops after 28 bytes, so nothing follows its header. maxName is 200 bytes
// long with its "\", the full width of the name field.
Seeds bundleSeeds() {
    const std::string maxName = "\\" + std::string(199, 'b');
    std::string headerOnly = bundleImage({}, 0, 65535).substr(0, 28);
    // In "names", "\xAA" and "f" are separate literals because f is a hex digit and would
    // otherwise join the escape. In "wrapping-base", 0xFFFFFFF0 plus the entry's 0x10 passes 32
    // bits and wraps to 0.
    return {
        {"empty", bundleImage({})},
        {"folders", bundleWithFiles({{"\\data\\levels\\l01.dat", "level one"},
                                     {"\\data\\readme.txt", "read me"},
                                     {"\\title.bin", "title"}})},
        {"names", bundleImage({{"\\a\\\\b", 0, 0},
                               {"\\a\\", 0, 0},
                               {"\\A\\x", 1, 0},
                               {"\\d\\f", 1, 0},
                               {"\\d\\f", 2, 0},
                               {"\xAA"
                                "f",
                                1, 0},
                               {maxName, 1, 0}})},
        {"wrapping-base", bundleImage({{"\\w", 16, 0}, {"\\v", 4, 0x10}}, 0xFFFFFFF0u)},
        {"short-directory", bundleImage({{"\\a\\x", 1, 0}, {"\\a\\y", 2, 0}}, 0, 5)},
        {"header-only", headerOnly},
        {"past-the-end", bundleImage({{"\\big.bin", 61441, 65000}, {"\\far.bin", 1, 0x7FFFFFFF}})},
    };
}

Seeds dataSeeds() {
    // The data follows an 8-byte header, so in "abcdefgh" x is "abc", y is "de" and z is "f"; each
    // starts where the one before ends.
    const DataRecord x{"x", 8, 3}, y{"y", 11, 2}, z{"z", 13, 1};
    // Directory records are 32 bytes. Folder lengths of 128 and 64 are whole records, while the 1
    // and 63 of "odd-folders" are not. The 100 of "remainder" is three records and 4 bytes over,
    // though four are written. The name "\0Q" needs its explicit length, or it would end at the
    // zero byte.
    return {
        {"flat", dataFileWithFiles({{"ONE.TXT", "one"}, {"TWO.BIN", "two!"}, {"EMPTY", ""}})},
        {"folders", dataImage({{"A", 0, 0, 128}, {"B", 0, 0, 64}, x, y, z}, {}, "abcdefgh")},
        {"odd-folders", dataImage({{"F", 0, 0, 1}, x, {"G", 0, 0, 63}, y}, {}, "abcdefgh")},
        {"remainder", dataImage({x, y, z, {"w", 0, 0}}, 100, "abcdefgh")},
        {"names",
         dataImage({{"ABCDEFGHIJKLMNOP", 8, 1}, {std::string("\0Q", 2), 9, 1}}, {}, "abcdefgh")},
        {"huge-directory", dataImage({x, {"A", 0, 0, 0xFFE0}, y}, 0xFFFFFFE0u, "abcdefgh")},
        {"two-chunks", dataFileWithFiles({{"BIG", std::string(61441, 'b')}})},
        {"past-the-end", dataImage({{"cut", 8, 61441}, {"far", 0x7FFFFFFF, 1}}, {}, "abcdefgh")},
    };
}

void writeSeeds(const fs::path& folder, const Seeds& seeds) {
    fs::create_directories(folder);
    for (const auto& [name, bytes] : seeds) {
        std::ofstream out(folder / name, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        // A stream that failed to open stays failed, so this check also catches a file that could
        // not be created.
        if (!out)
            throw std::runtime_error("cannot write " + (folder / name).string());
    }
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: tarnvik_make_seeds CORPUS_FOLDER\n";
        return 2;
    }
    // A failed write ends the run with status 1, apart from the 2 for wrong arguments; seeds
    // already written stay on disk.
    try {
        writeSeeds(fs::path(argv[1]) / "bundle", bundleSeeds());
        writeSeeds(fs::path(argv[1]) / "data", dataSeeds());
    } catch (const std::exception& error) {
        std::cerr << error.what() << '\n';
        return 1;
    }
    return 0;
}
