/*
 * Reads a Bundle archive's header and flat record table and turns the coded paths into a tree of
 * folders and files. The constructor checks the header and keeps the data base and record count
 * that readDirectory relies on. For each record, readDirectory works out the location, decodes the
 * name and hands the path to AddBundlePath, which asks a FolderIndex for folders already made. A
 * table cut short ends the loop and leaves the entries read so far in the tree.
 */
#include "BundleReader.h"

#include "ArchiveError.h"
#include "ArchiveFile.h"
#include "Bytes.h"
#include "RecordReader.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <vector>

namespace tarnvik {

namespace {

constexpr std::size_t HeaderSize = 28;
constexpr std::uint64_t DirectoryPosition = 65586;
constexpr std::size_t RecordSize = 252;
constexpr std::size_t NameFieldSize = 200;
constexpr unsigned char NameEnd = 0xAA;
// The stored position of an entry counts from 24 bytes past the data base.
constexpr std::uint32_t DataBaseBias = 24;

constexpr std::string_view Codes = "\xEB\xE8\xE9\xEE\xEF\xEC\xED\xE2\xE3\xE0\xE1\xE6\xE7"
                                   "\xE4\xE5\xFA\xFB\xF8\xF9\xFE\xFF\xFC\xFD\xF2\xF3\xF0"
                                   "\xF5\x9A\x9B\x98\x99\x9E\x9F\x9C\x9D\x92\x93\x84\xF6";
constexpr std::string_view Characters = "abcdefghijklmnopqrstuvwxyz_0123456789.\\";
// Both strings are indexed together, so a code added to one needs its character at the same place
// in the other.
static_assert(Codes.size() == 39 && Characters.size() == 39);

// Starts as the identity, so a byte without an entry in Codes decodes to itself.
constexpr std::array<char, 256> DecodeTable = [] {
    std::array<char, 256> table{};
    for (std::size_t byte = 0; byte < table.size(); ++byte)
        table[byte] = static_cast<char>(byte);
    // The cast keeps codes of 0x80 and above from becoming negative indexes where char is signed.
    for (std::size_t i = 0; i < Codes.size(); ++i)
        table[static_cast<unsigned char>(Codes[i])] = Characters[i];
    return table;
}();

// Finds a folder by its parent and name in constant time, so that an archive
// of many sibling folders loads as fast as a deep one. Open addressing over
// node ids; the names themselves stay in the tree.
class FolderIndex {
public:
    // The slot count must be a power of two, since mask() picks the slot by its low bits; grow()
    // doubles it and so keeps that true.
    explicit FolderIndex(const EntryTreeBuilder& tree) : tree_(tree), slots_(1024) {}

    // Probes slot by slot from the hash's place until a match or an empty slot. It ends because
    // insert keeps at least half the slots empty. The stored hash and parent are compared first,
    // so the name is fetched from the tree only for a likely match.
    NodeId find(NodeId parent, std::string_view name) const {
        const std::uint64_t hash = hashOf(parent, name);
        for (std::size_t i = hash & mask();; i = (i + 1) & mask()) {
            const Slot& slot = slots_[i];
            if (slot.folder == NoNode)
                return NoNode;
            if (slot.hash == hash && slot.parent == parent && tree_.text(slot.folder) == name)
                return slot.folder;
        }
    }

    // Does not look for a duplicate: call it after find has returned NoNode.
    void insert(NodeId parent, std::string_view name, NodeId folder) {
        // Grows before the table would be more than half full: with 1024 slots, the 513th folder
        // doubles it to 2048.
        if (2 * (used_ + 1) > slots_.size())
            grow();
        place({hashOf(parent, name), parent, folder});
        ++used_;
    }

private:
    struct Slot {
        std::uint64_t hash = 0;
        NodeId parent = NoNode;
        NodeId folder = NoNode;
    };

    std::size_t mask() const { return slots_.size() - 1; }

    // The parent is mixed into the starting value, so one name under two folders gets different
    // hashes. The final shift folds high bits into the low ones that choose the slot.
    static std::uint64_t hashOf(NodeId parent, std::string_view name) {
        std::uint64_t hash = 0xcbf29ce484222325ull ^ parent;
        for (const char c : name)
            hash = (hash ^ static_cast<unsigned char>(c)) * 0x100000001b3ull;
        return hash ^ hash >> 29;
    }

    void place(const Slot& slot) {
        std::size_t i = slot.hash & mask();
        while (slots_[i].folder != NoNode)
            i = (i + 1) & mask();
        slots_[i] = slot;
    }

    void grow() {
        // After the swap `old` holds the former slots. Each must be placed anew because the mask
        // has changed, but its stored hash spares reading the name again.
        std::vector<Slot> old(slots_.size() * 2);
        old.swap(slots_);
        for (const Slot& slot : old)
            if (slot.folder != NoNode)
                place(slot);
    }

    const EntryTreeBuilder& tree_;
    std::vector<Slot> slots_;
    std::size_t used_ = 0;
};

// Places one decoded path below `parent`: every component but the last is a
// folder, shared with earlier paths; the last is the file. The first
// character, normally the leading "\", is dropped.
void AddBundlePath(std::string_view path, NodeId parent, TEntryLocation location,
                   RecordNumber record, EntryTreeBuilder& tree, FolderIndex& folders) {
    // Needs a path of at least one character, or substr throws; decodeBundleName always gives one.
    // "\a\b.txt" makes or finds folder "a" and adds file "b.txt" to it.
    std::string_view rest = path.substr(1);
    for (auto separator = rest.find('\\'); separator != std::string_view::npos;
         separator = rest.find('\\')) {
        const std::string_view name = rest.substr(0, separator);
        NodeId folder = folders.find(parent, name);
        if (folder == NoNode) {
            folder = tree.addChild(parent, name, ekFolder);
            folders.insert(parent, name, folder);
        }
        parent = folder;
        rest = rest.substr(separator + 1);
    }
    tree.addChild(parent, rest, ekFile, location, record);
}

} // namespace

void decodeBundleName(const unsigned char* field, std::string& name) {
    // The search starts at the second byte, so the length is at least 1. An end mark at index 5
    // gives 5 characters; without one, all 200 bytes count. The field must therefore have
    // NameFieldSize readable bytes.
    const void* end = std::memchr(field + 1, NameEnd, NameFieldSize - 1);
    const std::size_t length =
        end ? static_cast<std::size_t>(static_cast<const unsigned char*>(end) - field)
            : NameFieldSize;
    name.resize(length);
    std::transform(field, field + length, name.begin(),
                   [](unsigned char byte) { return DecodeTable[byte]; });
}

BundleReader::BundleReader(const ArchiveFile& file) : file_(file) {
    if (file_.size() < HeaderSize)
        throw ArchiveError::notAnArchive(file_.path(), "Bundle archive",
                                         "its header would end past the end of the file");
    std::array<unsigned char, HeaderSize> header{};
    file_.readAt(0, header.data(), header.size());
    // The data base is stored high byte first, unlike the count and the record fields.
    dataBase_ = readBe32(&header[12]);
    entryCount_ = readLe16(&header[26]);
    // A cut copy still holds the start of its directory; a file that ends
    // before the directory's fixed place was never a Bundle with records.
    if (entryCount_ > 0 && file_.size() < DirectoryPosition)
        throw ArchiveError::notAnArchive(file_.path(), "Bundle archive",
                                         "its directory would begin past the end of the file");
}

LoadResult BundleReader::readDirectory(EntryTreeBuilder& tree) const {
    LoadResult result{0, entryCount_, true};
    // Whole records the file can hold after the directory's start: 1000 bytes there give 3. The
    // subtraction is guarded because it is unsigned.
    const std::uint64_t available =
        file_.size() > DirectoryPosition ? (file_.size() - DirectoryPosition) / RecordSize : 0;
    // Memory is reserved for the records present, not for the number the header claims. Four nodes
    // per record is an estimate, not a limit.
    const auto supplied = static_cast<std::size_t>(std::min<std::uint64_t>(entryCount_, available));
    tree.reserve(4 * supplied, NameFieldSize * supplied);
    FolderIndex folders(tree);
    std::string name;
    RecordReader records(file_, DirectoryPosition, RecordSize,
                         std::uint64_t{entryCount_} * RecordSize);
    for (std::uint32_t i = 0; i < entryCount_; ++i) {
        const unsigned char* record = records.next();
        if (!record) {
            result.complete = false;
            break;
        }
        // A stored position of 100 with a data base of 1000 gives 1124. The size lies just before
        // the position in the record, right after the name field.
        const TEntryLocation location{readLe32(record + 204) + dataBase_ + DataBaseBias,
                                      readLe32(record + 200)};
        decodeBundleName(record, name);
        // The index i becomes the file's record number, tying the node to its place in the
        // directory.
        AddBundlePath(name, tree.root(), location, i, tree, folders);
        ++result.recordsRead;
    }
    return result;
}

} // namespace tarnvik
