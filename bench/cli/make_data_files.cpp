// Writes the Data files of bench/goals.sh into the folder given:
//   RECORDS.DAT   1,000,000 records, top-level folders of 99 files each
//   RECORDS64K.DAT the same layout cut to 65,535 records
//   records.tar   a tar holding the same paths as RECORDS.DAT (empty files)
//   LARGE.DAT     one entry of 1 GiB at offset 8
#include "fixture/ArchiveImages.h"
#include "fixture/TempDir.h"

#include <cstdio>
#include <exception>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

using namespace tarnvik::fixture;

namespace {

constexpr std::uint32_t LargeEntry = 1u << 30;

// Lays out each folder record directly before its files, the order writeTar relies on. The loop's
// test keeps count - size - 1 from wrapping below zero. For 65,535 records, 655 full folders fill
// 65,500, and the last folder gets 34 files.
std::vector<DataRecord> folderRecords(std::size_t count) {
    std::vector<DataRecord> records;
    for (std::size_t i = 0; records.size() < count; ++i) {
        const std::size_t files = std::min<std::size_t>(99, count - records.size() - 1);
        // The count covers the folder's own record too, at 32 bytes a record: 100 * 32 = 3200 for
        // a full folder. It is never 0, which is how writeTar tells a folder from a file.
        records.push_back(
            {"folder" + std::to_string(i), 0, 0, static_cast<std::uint16_t>((files + 1) * 32)});
        for (std::uint32_t j = 0; j < files; ++j)
            records.push_back({"file" + std::to_string(j) + ".bin", j * 64, 64});
    }
    return records;
}

void put(std::FILE* out, const std::string& bytes) {
    if (std::fwrite(bytes.data(), 1, bytes.size(), out) != bytes.size())
        throw std::runtime_error("write failed");
}

std::FILE* create(const std::filesystem::path& path) {
    std::FILE* out = std::fopen(path.c_str(), "wb");
    if (!out)
        throw std::runtime_error("cannot create " + path.string());
    return out;
}

// One ustar header block for an empty file or a folder.
std::string tarHeader(const std::string& name, bool folder) {
    std::string block(512, '\0');
    // Overwrites in place, so the block stays 512 bytes as long as the text fits. The zero fill
    // ends each shorter field.
    const auto field = [&](std::size_t at, const std::string& text) {
        block.replace(at, text.size(), text);
    };
    field(0, name);
    field(100, folder ? "0000755" : "0000644");
    field(108, "0000000");
    field(116, "0000000");
    field(124, "00000000000");
    field(136, "14000000000");
    // The checksum is summed with its own eight bytes taken as spaces, so they must be set before
    // the loop.
    field(148, "        ");
    block[156] = folder ? '5' : '0';
    field(257, "ustar");
    field(263, "00");
    unsigned sum = 0;
    for (const char byte : block)
        sum += static_cast<unsigned char>(byte);
    char checksum[8];
    // Six octal digits hold the largest sum, 512 * 255. Seven characters are copied, digits and
    // NUL, and the eighth stays a space.
    std::snprintf(checksum, sizeof checksum, "%06o", sum);
    field(148, std::string(checksum, 7));
    return block;
}

void writeTar(const std::filesystem::path& path, const std::vector<DataRecord>& records) {
    std::FILE* out = create(path);
    std::string folder;
    for (const DataRecord& record : records) {
        if (record.subtreeBytes != 0) {
            folder = record.name + '/';
            put(out, tarHeader(folder, true));
        } else {
            put(out, tarHeader(folder + record.name, false));
        }
    }
    // Two zero blocks end a tar.
    put(out, std::string(1024, '\0'));
    std::fclose(out);
}

// Writes the entry piece by piece, so that the 1 GiB is never held in memory. The small image is
// split after its 8-byte header, and its record goes behind the content.
void writeLarge(const std::filesystem::path& path) {
    std::string header = dataImage({{"large.bin", 8, LargeEntry}});
    const std::string record = header.substr(8);
    header.resize(8);
    // The first four bytes take the directory's new offset, low byte first: 8 + 2^30 is
    // 0x40000008, stored as 08 00 00 40.
    const std::uint32_t dirOffset = 8 + LargeEntry;
    for (int i = 0; i < 4; ++i)
        header[static_cast<std::size_t>(i)] = static_cast<char>(dirOffset >> (8 * i));
    std::FILE* out = create(path);
    put(out, header);
    std::string block(1 << 20, '\0');
    for (std::size_t i = 0; i < block.size(); ++i)
        block[i] = static_cast<char>(i * 7919 >> 8);
    // The block size must divide LargeEntry, or the content would overrun the offset in the
    // header. Here 1,024 blocks fit exactly.
    for (std::uint32_t done = 0; done < LargeEntry;
         done += static_cast<std::uint32_t>(block.size()))
        put(out, block);
    put(out, record);
    std::fclose(out);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: " << argv[0] << " FOLDER\n";
        return 2;
    }
    try {
        const std::filesystem::path folder = argv[1];
        const std::vector<DataRecord> records = folderRecords(1000000);
        writeFile(folder / "RECORDS.DAT", dataImage(records));
        writeFile(folder / "RECORDS64K.DAT", dataImage(folderRecords(65535)));
        writeTar(folder / "records.tar", records);
        writeLarge(folder / "LARGE.DAT");
    } catch (const std::exception& error) {
        std::cerr << error.what() << '\n';
        return 1;
    }
    return 0;
}
