/*
 * Makes a small valid archive out of the input, replaces one of its files and proves that nothing
 * else changed. Choices supplies the decisions and the filler bytes, and bundleImage or dataImage
 * lays out the archive. exerciseReplacement loads it, picks an entry and new content, and has the
 * library write the result to a second file. check then compares the two files byte by byte and
 * the two loaded trees node by node. A refusal by ReplacementError is accepted as long as no
 * output file is left.
 */
#include "ReplacementExercise.h"

#include "archive/Archive.h"
#include "archive/ArchiveError.h"
#include "archive/ArchiveFile.h"
#include "archive/Replacement.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

namespace tarnvik::fuzz {

namespace {

namespace fs = std::filesystem;

// Where a Bundle's records begin, followed by the record sizes of both kinds. The image builders
// and check share these numbers, so they have to change together.
constexpr std::uint64_t BundleDirectory = 65586;
constexpr std::uint32_t BundleRecord = 252;
constexpr std::uint32_t DataRecord = 32;

void require(bool condition, const std::string& what) {
    if (!condition)
        throw std::logic_error(what);
}

// The input read over and over, so that a short input still decides
// everything and every byte of it counts.
class Choices {
public:
    // Keeps the pointer without copying, so the input must outlive this object.
    Choices(const std::uint8_t* bytes, std::size_t size) : bytes_(bytes), size_(size) {}

    // An empty input yields zeros, which also avoids a remainder by zero.
    std::uint8_t byte() { return size_ == 0 ? 0 : bytes_[next_++ % size_]; }
    // Gives a value from 0 to limit - 1. It takes three bytes even for a limit of 0, and since
    // they make at most 16777215, larger limits are not fully reached.
    std::uint32_t below(std::uint32_t limit) {
        const std::uint32_t value = byte() | byte() << 8 | byte() << 16;
        return limit == 0 ? 0 : value % limit;
    }
    std::string bytes(std::size_t count) {
        std::string text(count, '\0');
        for (char& c : text)
            c = static_cast<char>(byte());
        return text;
    }

private:
    const std::uint8_t* bytes_;
    std::size_t size_;
    std::size_t next_ = 0;
};

// Overwrites four bytes that must already exist; it does not grow the image.
void putLe32(std::string& image, std::uint64_t position, std::uint32_t value) {
    for (int i = 0; i < 4; ++i)
        image[position + i] = static_cast<char>(value >> (8 * i));
}

void putLe16(std::string& image, std::uint64_t position, std::uint16_t value) {
    image[position] = static_cast<char>(value);
    image[position + 1] = static_cast<char>(value >> 8);
}

// Names from a few letters, so that paths repeat and share folders.
std::string bundleName(Choices& choices) {
    static constexpr unsigned char Coded[] = {0xEB, 0xE8, 0xF6}; // a, b, "\"
    std::string name(1, static_cast<char>(0xF6));
    // One to five codes follow the leading separator, so a name takes 2 to 6 bytes and fits its
    // 200-byte field even with the end byte that bundleImage adds.
    const std::uint32_t length = 1 + choices.below(5);
    for (std::uint32_t i = 0; i < length; ++i)
        name += static_cast<char>(Coded[choices.below(3)]);
    return name;
}

// A Bundle: every byte random, then the fields the reader reads set so that
// the records point into the data after the directory.
std::string bundleImage(Choices& choices, std::uint32_t& dataBase) {
    const std::uint32_t records = 1 + choices.below(8);
    // The data starts right behind the last record: with two records at 65586 + 2 * 252 = 66090.
    const std::uint64_t dataStart = BundleDirectory + std::uint64_t{records} * BundleRecord;
    const std::uint32_t dataLength = 1 + choices.below(512);
    std::string image = choices.bytes(dataStart + dataLength);
    dataBase = choices.below(256);
    // This field is big-endian, unlike the others set here: a base of 0x2A ends up in byte 15,
    // with zeros in bytes 12 to 14.
    for (int i = 0; i < 4; ++i)
        image[12 + i] = static_cast<char>(dataBase >> (24 - 8 * i));
    putLe16(image, 26, static_cast<std::uint16_t>(records));
    for (std::uint32_t r = 0; r < records; ++r) {
        const std::uint64_t record = BundleDirectory + std::uint64_t{r} * BundleRecord;
        const std::string name = bundleName(choices) + '\xAA';
        // Only the name and its end byte are replaced; the rest of the name field keeps its random
        // bytes.
        image.replace(record, name.size(), name);
        // The size drawn next is at most what is left after the offset, so an entry stays inside
        // the data: with 100 bytes and offset 90 it is 0 to 10. Entries may overlap each other.
        const std::uint32_t offset = choices.below(dataLength);
        putLe32(image, record + 200, choices.below(dataLength - offset + 1));
        // The stored offset is relative to the base plus 24. With two records, offset 10 and base
        // 100 it is 66090 + 10 - 100 - 24 = 65976, and adding 124 gives the position 66100 again.
        putLe32(image, record + 204,
                static_cast<std::uint32_t>(dataStart + offset - dataBase - 24));
    }
    return image;
}

// A Data file: the header, random data, then a directory of files and
// folders whose hidden bytes are random.
std::string dataImage(Choices& choices) {
    const std::uint32_t dataLength = 1 + choices.below(512);
    const std::uint32_t records = 1 + choices.below(8);
    std::string image = choices.bytes(8 + dataLength);
    // The directory comes after the data, so its position is 8 plus the data's length; its length
    // in bytes follows at position 4.
    putLe32(image, 0, 8 + dataLength);
    putLe32(image, 4, records * DataRecord);
    for (std::uint32_t r = 0; r < records; ++r) {
        std::string record = choices.bytes(DataRecord);
        // The last record is always a file, so the directory holds at least one entry that can be
        // replaced.
        const bool folder = r + 1 < records && choices.below(4) == 0;
        const std::uint32_t offset = choices.below(dataLength);
        // Offsets count from the start of the file, so the 8 header bytes are added.
        putLe32(record, 0, 8 + offset);
        putLe32(record, 4, choices.below(dataLength - offset + 1));
        // This field tells folders from files, so a file needs an explicit 0 in place of the
        // random bytes. A folder gets a whole number of records.
        putLe16(record, 14,
                folder ? static_cast<std::uint16_t>(DataRecord * (1 + choices.below(records - r)))
                       : 0);
        image += record;
    }
    return image;
}

// A file that cannot be opened reads as empty.
std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeFile(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
    require(out.good(), "cannot write " + path.string());
}

// Made once and shared by all inputs of the process, under fixed file names.
const fs::path& scratchFolder() {
    static const struct Scratch {
        Scratch() {
            std::string pattern = (fs::temp_directory_path() / "tarnvik-fuzz-r-XXXXXX").string();
            require(::mkdtemp(pattern.data()) != nullptr, "cannot make the scratch folder");
            path = pattern;
        }
        ~Scratch() {
            std::error_code ignored;
            fs::remove_all(path, ignored);
        }
        fs::path path;
    } scratch;
    return scratch.path;
}

// Only files have a location; folders give null and are left out.
std::vector<NodeId> filesOf(const EntryTree& tree) {
    std::vector<NodeId> files;
    for (NodeId id = 0; id < tree.size(); ++id)
        if (tree.location(id))
            files.push_back(id);
    return files;
}

void check(const std::string& input, const std::string& output, const Archive& before,
           const Archive& after, NodeId entry, const std::string& content, ArchiveKind kind,
           std::uint64_t directoryStart) {
    const bool bundle = kind == ArchiveKind::Bundle;
    const TEntryLocation old = *before.tree().location(entry);
    // The entry's record is found by its index in the directory. The 8 bytes at `fields` are its
    // size and offset, which sit after the 200-byte name in a Bundle but open the record in a Data
    // file.
    const std::uint64_t record = directoryStart + std::uint64_t{before.tree().record(entry)} *
                                                      (bundle ? BundleRecord : DataRecord);
    const std::uint64_t fields = record + (bundle ? 200 : 0);
    // A file of unchanged length counts as replaced in place. Otherwise it must have grown by
    // exactly the new content, which also keeps output[i] below within range.
    const bool appended = output.size() != input.size();
    require(!appended || output.size() == input.size() + content.size(),
            "the archive grew by other than the new bytes");
    for (std::uint64_t i = 0; i < input.size(); ++i) {
        // Only the entry's old bytes and its size and offset may differ. The sums are made in 64
        // bits so that an end past 32 bits does not wrap.
        const bool mayChange = (i >= old.Offset && i < std::uint64_t{old.Offset} + old.Size) ||
                               (i >= fields && i < fields + 8);
        require(mayChange || output[i] == input[i], "byte " + std::to_string(i) + " changed");
    }
    // Checked first, because the loop below uses the same ids in both trees.
    require(before.tree().size() == after.tree().size(), "the tree changed shape");
    // The root is named after the file; the others after their records.
    for (NodeId id = 1; id < before.tree().size(); ++id) {
        require(before.tree().text(id) == after.tree().text(id), "a name changed");
        const TEntryLocation* was = before.tree().location(id);
        const TEntryLocation* is = after.tree().location(id);
        require((was == nullptr) == (is == nullptr), "a kind changed");
        if (!was || id == entry)
            continue;
        require(*was == *is, "another entry moved");
        // Entries may share bytes, and those must come out unchanged for the others. If the entry
        // covers 100 to 119 and another 110 to 129, writing different bytes over 110 to 119 fails
        // here, so such content has to go to the end. Entries reaching past the input's end have
        // no full bytes to compare.
        const std::uint64_t end = std::uint64_t{was->Offset} + was->Size;
        if (end <= input.size())
            require(output.compare(was->Offset, was->Size, input, was->Offset, was->Size) == 0,
                    "another entry's bytes changed");
    }
    const TEntryLocation now = *after.tree().location(entry);
    require(now.Size == content.size(), "the entry's size is not the new one");
    require(output.compare(now.Offset, now.Size, content) == 0,
            "the entry does not hold the new bytes");
    // Appended content starts exactly where the old file ended; otherwise the offset must not
    // move.
    require(appended ? now.Offset == input.size() : now.Offset == old.Offset,
            "the new bytes are neither in place nor at the end");
}

} // namespace

void exerciseReplacement(const std::uint8_t* bytes, std::size_t size) {
    Choices choices(bytes, size);
    // The lowest bit of the first byte picks the kind, so an empty input makes a Data file.
    const ArchiveKind kind = choices.byte() & 1 ? ArchiveKind::Bundle : ArchiveKind::Data;
    std::uint32_t dataBase = 0;
    const std::string input =
        kind == ArchiveKind::Bundle ? bundleImage(choices, dataBase) : dataImage(choices);
    const fs::path& scratch = scratchFolder();
    const fs::path archivePath = scratch / "ARCHIVE";
    const fs::path outputPath = scratch / "OUT";
    const fs::path contentPath = scratch / "content";
    writeFile(archivePath, input);

    Archive before;
    LoadResult loaded;
    try {
        loaded = before.Load(archivePath, kind);
    } catch (const ArchiveError& error) {
        // The one load failure accepted; any other kind of ArchiveError becomes a
        // std::logic_error.
        require(error.kind() == ArchiveError::Kind::NotAnArchive,
                std::string("load: ") + error.what());
        return;
    }
    const std::vector<NodeId> files = filesOf(before.tree());
    // Past this point there is at least one file to choose from, and every record was read.
    if (files.empty() || !loaded.complete)
        return;
    const NodeId entry = files[choices.below(static_cast<std::uint32_t>(files.size()))];
    const std::uint32_t oldSize = before.tree().location(entry)->Size;
    // From nothing up to 7 bytes more than twice the old size, so the new content may be shorter,
    // equal or longer: for 10 old bytes it is 0 to 27.
    const std::string content = choices.bytes(choices.below(2 * oldSize + 8));
    writeFile(contentPath, content);

    const ArchiveLayout layout = archiveLayout(*before.file(), kind, loaded.recordsRead);
    // Writing and publishing share the try block, so a refusal by either is held to the same rule
    // about the output file.
    try {
        writeReplacedArchive(*before.file(), before.tree(), layout, {{entry, contentPath}},
                             {.path = outputPath, .inPlace = false, .backup = {}})
            .publish();
    } catch (const ReplacementError&) {
        require(!fs::exists(outputPath), "a refused replacement left a file");
        return;
    }
    // The result is loaded afresh from disk with no handler around it: an output that cannot be
    // loaded is a failure.
    Archive after;
    after.Load(outputPath, kind);
    check(input, readFile(outputPath), before, after, entry, content, kind, layout.directoryStart);
    // The next input writes to the same path, and a file left here would look like the leftover of
    // a refused replacement. The other two scratch files are simply overwritten.
    fs::remove(outputPath);
}

} // namespace tarnvik::fuzz
