#include "ArchiveExercise.h"

#include "archive/Archive.h"
#include "archive/ArchiveError.h"

#include <algorithm>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace tarnvik::fuzz {

namespace {

namespace fs = std::filesystem;

constexpr std::size_t EntriesToExtract = 4;
// Far beyond any input the fuzzers are given, so the cap never hides a
// location that runs past the archive's end; it only keeps a stray huge size
// from copying much should an input ever be that long.
constexpr std::uint32_t ExtractCap = 1 << 20;
constexpr std::uint32_t ChunkSize = 61440;

void require(bool condition, const std::string& what) {
    if (!condition)
        throw std::logic_error(what);
}

// One folder per process, made on first use and removed at exit.
class Scratch {
public:
    Scratch() {
        std::string pattern = (fs::temp_directory_path() / "tarnvik-fuzz-XXXXXX").string();
        require(::mkdtemp(pattern.data()) != nullptr, "cannot make the scratch folder");
        path_ = pattern;
    }
    ~Scratch() {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;

    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

const fs::path& scratchFolder() {
    static const Scratch scratch;
    return scratch.path();
}

// Plain system calls rather than streams: the fuzzers call these for every
// input, and a stream's buffers cost more than the load being tested.
void writeBytes(const fs::path& path, const std::uint8_t* bytes, std::size_t size) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    require(fd >= 0, "cannot create the scratch archive");
    const bool written = ::write(fd, bytes, size) == static_cast<ssize_t>(size);
    ::close(fd);
    require(written, "cannot write the scratch archive");
}

std::string readBytes(const fs::path& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    require(fd >= 0, "an extracted file is missing");
    struct stat status {};
    const bool sized = ::fstat(fd, &status) == 0;
    std::string bytes(sized ? static_cast<std::size_t>(status.st_size) : 0, '\0');
    const bool read = sized && ::read(fd, bytes.data(), bytes.size()) == status.st_size;
    ::close(fd);
    require(read, "cannot read an extracted file");
    return bytes;
}

// Visits every node once, checking that parent, row and child agree, that
// only the root is an archive, and that exactly the files carry a location.
// Returns the file nodes in pre-order. Keeps its own stack: Data-file trees
// can be as deep as they have records.
std::vector<NodeId> walkTree(const EntryTree& tree) {
    require(!tree.empty() && tree.kind(tree.root()) == ekArchive, "the root is not an archive");
    require(tree.parent(tree.root()) == NoNode, "the root has a parent");
    std::vector<NodeId> files;
    std::vector<NodeId> pending{tree.root()};
    std::size_t visited = 0;
    std::size_t textBytes = 0;
    while (!pending.empty()) {
        const NodeId id = pending.back();
        pending.pop_back();
        ++visited;
        for (const char c : tree.text(id))
            textBytes += c != '\0';
        const TEntryKind kind = tree.kind(id);
        require(kind == ekArchive || kind == ekFolder || kind == ekFile, "unknown kind");
        require((kind == ekArchive) == (id == tree.root()), "an archive node below the root");
        require((tree.location(id) != nullptr) == (kind == ekFile), "location and kind disagree");
        require(kind != ekFile || tree.childCount(id) == 0, "a file with children");
        const auto children = tree.children(id);
        require(children.size() == tree.childCount(id), "child count and children disagree");
        for (std::uint32_t row = 0; row < children.size(); ++row) {
            const NodeId child = children[row];
            require(child < tree.size() && child == tree.child(id, row), "child out of place");
            require(tree.parent(child) == id && tree.row(child) == row, "parent or row is wrong");
        }
        if (kind == ekFile)
            files.push_back(id);
        for (auto it = children.rbegin(); it != children.rend(); ++it)
            pending.push_back(*it);
    }
    require(visited == tree.size(), "nodes unreachable from the root");
    require(textBytes <= tree.size() * 255, "a name longer than any record holds");
    return files;
}

void checkLoadResult(ArchiveKind kind, const EntryTree& tree, const LoadResult& result,
                     std::size_t fileNodes) {
    if (kind == ArchiveKind::Bundle) {
        require(result.recordsRead == fileNodes, "one file node per Bundle record");
        require(result.complete == (result.recordsRead == result.recordsExpected),
                "complete does not match the records read");
    } else {
        require(tree.size() == 1 + result.recordsRead, "one node per Data-file record");
    }
}

// Extraction copies the stored bytes exactly, or fails with a read error
// exactly when the location runs past the archive's end, leaving whole
// chunks of the right bytes behind.
void checkExtraction(const Archive& archive, const TEntryLocation& stored, std::string_view input,
                     const fs::path& output) {
    const TEntryLocation location{stored.Offset, std::min(stored.Size, ExtractCap)};
    // Nothing is read for an empty entry, wherever it lies.
    const bool fits =
        location.Size == 0 || std::uint64_t{location.Offset} + location.Size <= input.size();
    bool readError = false;
    try {
        archive.ExtractEntry(location, output.string());
    } catch (const ArchiveError& error) {
        require(error.kind() == ArchiveError::Kind::Read,
                std::string("extraction: ") + error.what());
        readError = true;
    }
    require(readError == !fits, readError ? "read error inside the archive"
                                          : "extraction succeeded past the archive's end");
    const std::string written = readBytes(output);
    if (fits)
        require(written.size() == location.Size, "extracted file has the wrong size");
    else
        require(written.size() % ChunkSize == 0 && written.size() < location.Size,
                "a failed extraction left more than whole chunks");
    require(written.empty() || (location.Offset + written.size() <= input.size() &&
                                input.substr(location.Offset, written.size()) == written),
            "extracted bytes differ from the stored ones");
    fs::remove(output);
}

} // namespace

void exerciseArchive(ArchiveKind kind, const std::uint8_t* bytes, std::size_t size) {
    const fs::path& scratch = scratchFolder();
    const fs::path archivePath = scratch / (kind == ArchiveKind::Bundle ? "BUNDLE.000" : "X.DAT");
    writeBytes(archivePath, bytes, size);

    Archive archive;
    LoadResult result;
    try {
        result = archive.Load(archivePath, kind);
    } catch (const ArchiveError& error) {
        // A file too short for the kind, or whose directory would begin past
        // its end, is refused whole.
        require(error.kind() == ArchiveError::Kind::NotAnArchive,
                std::string("load: ") + error.what());
        require(!archive.isOpen() && archive.tree().empty(), "a refused file left a tree");
        fs::remove(archivePath);
        return;
    }
    const EntryTree& tree = archive.tree();
    require(tree.text(tree.root()) == archivePath.filename().string(), "wrong root text");
    const std::vector<NodeId> files = walkTree(tree);
    checkLoadResult(kind, tree, result, files.size());

    const std::string_view input(reinterpret_cast<const char*>(bytes), size);
    for (std::size_t i = 0; i < std::min(files.size(), EntriesToExtract); ++i)
        checkExtraction(archive, *tree.location(files[i]), input,
                        scratch / ("entry" + std::to_string(i)));
    archive.close();
    fs::remove(archivePath);
}

} // namespace tarnvik::fuzz
