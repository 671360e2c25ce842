// Writes the Data files of the mount's look-up benchmark into the folder
// given, each of 40,000 empty files in the root:
//   CROWDED.DAT  names that FNV-1a without a key, the hash the mount's table
//                of names once used, sends to 64 neighbouring slots of the
//                table's 50,017: a hostile author's choice, which made every
//                look-up walk the whole crowd
//   BUCKETED.DAT names that std::hash sends to one bucket of a standard
//                unordered set of 40,000 names, such as naming a folder's
//                entries once kept them in
//   ORDINARY.DAT names f00000 to f39999
#include "fixture/ArchiveImages.h"
#include "fixture/TempDir.h"

#include <cstdint>
#include <exception>
#include <filesystem>
#include <functional>
#include <iostream>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

using namespace tarnvik::fixture;

namespace {

constexpr std::size_t Files = 40000;
// The table holds a quarter more slots than nodes (the files and the root),
// and 16.
constexpr std::size_t Slots = (Files + 1) + (Files + 1) / 4 + 16;

std::size_t unkeyedSlot(std::string_view name) {
    std::uint64_t hash = 0xcbf29ce484222325ull; // the root is folder 0
    for (const char c : name)
        hash = (hash ^ static_cast<unsigned char>(c)) * 0x100000001b3ull;
    return static_cast<std::size_t>((hash ^ hash >> 29) % Slots);
}

std::vector<DataRecord> crowded() {
    std::vector<DataRecord> records;
    for (std::uint64_t i = 0; records.size() < Files; ++i) {
        std::string name = "c";
        name += std::to_string(i);
        if (unkeyedSlot(name) < 64)
            records.push_back({std::move(name), 8, 0});
    }
    return records;
}

std::vector<DataRecord> bucketed() {
    std::unordered_set<std::string> full;
    for (std::size_t i = 0; i < Files; ++i)
        full.insert(std::to_string(i));
    const std::size_t buckets = full.bucket_count();
    std::vector<DataRecord> records;
    for (std::uint64_t i = 0; records.size() < Files; ++i) {
        std::string name = "b";
        name += std::to_string(i);
        if (std::hash<std::string>()(name) % buckets == 0)
            records.push_back({std::move(name), 8, 0});
    }
    return records;
}

std::vector<DataRecord> ordinary() {
    std::vector<DataRecord> records;
    for (std::size_t i = 0; i < Files; ++i) {
        const std::string number = std::to_string(100000 + i).substr(1);
        records.push_back({"f" + number, 8, 0});
    }
    return records;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: " << argv[0] << " FOLDER\n";
        return 2;
    }
    try {
        const std::filesystem::path folder = argv[1];
        writeFile(folder / "CROWDED.DAT", dataImage(crowded()));
        writeFile(folder / "BUCKETED.DAT", dataImage(bucketed()));
        writeFile(folder / "ORDINARY.DAT", dataImage(ordinary()));
    } catch (const std::exception& error) {
        std::cerr << error.what() << '\n';
        return 1;
    }
    return 0;
}
