// Loading directories at the formats' limits and extracting a large entry,
// each beside the cost of the plain file operation it builds on.

#include "archive/Archive.h"
#include "fixture/ArchiveImages.h"
#include "fixture/TempDir.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <malloc.h>
#include <memory>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace tarnvik;
using namespace tarnvik::fixture;

namespace {

constexpr std::uint16_t MaxBundleRecords = 65535;
constexpr std::size_t DataRecords = 1000000;

// Paths three to four folders deep, as the game lays its files out.
std::vector<BundleRecord> nestedBundleRecords() {
    std::vector<BundleRecord> records;
    for (std::uint32_t i = 0; i < MaxBundleRecords; ++i) {
        std::string path =
            "\\data\\level" + std::to_string(i % 16) + "\\part" + std::to_string(i / 16 % 32);
        if (i % 2)
            path += "\\mesh";
        records.push_back({path + "\\file" + std::to_string(i) + ".bin", i, i * 16});
    }
    return records;
}

// Every record opens a folder of its own under the root.
std::vector<BundleRecord> flatBundleRecords() {
    std::vector<BundleRecord> records;
    for (std::uint32_t i = 0; i < MaxBundleRecords; ++i)
        records.push_back({"\\folder" + std::to_string(i) + "\\file.bin", i, i * 16});
    return records;
}

// Folders of 99 files each, at the top level.
std::vector<DataRecord> dataRecords() {
    std::vector<DataRecord> records;
    for (std::size_t i = 0; records.size() < DataRecords; ++i) {
        records.push_back({"folder" + std::to_string(i), 0, 0, 100 * 32});
        for (std::uint32_t j = 0; j < 99; ++j)
            records.push_back({"file" + std::to_string(j) + ".bin", j * 64, 64});
    }
    return records;
}

// One archive file per kind, written once and kept in the page cache.
struct Samples {
    TempDir dir;
    std::string nestedBundle = (dir / "nested" / "BUNDLE.000").string();
    std::string flatBundle = (dir / "flat" / "BUNDLE.000").string();
    std::string dataFile = (dir / "BIG.DAT").string();

    Samples() {
        std::filesystem::create_directories(dir / "nested");
        std::filesystem::create_directories(dir / "flat");
        writeFile(nestedBundle, bundleImage(nestedBundleRecords()));
        writeFile(flatBundle, bundleImage(flatBundleRecords()));
        writeFile(dataFile, dataImage(dataRecords()));
    }
};

Samples& samples() {
    static Samples instance;
    return instance;
}

// Resident memory, which is what the tree costs: room reserved for a
// directory and never used is address space only.
std::size_t residentBytes() {
    std::ifstream statm("/proc/self/statm");
    std::size_t size = 0;
    std::size_t resident = 0;
    statm >> size >> resident;
    return resident * static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
}

// The resident memory one load adds, measured in a child process that first
// gives back the memory earlier loads freed, so that this one cannot reuse it.
template <class Load> std::size_t residentGrowthOfOneLoad(const std::string& path, Load load) {
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0)
        return 0;
    const pid_t child = ::fork();
    if (child == 0) {
        ::malloc_trim(0);
        const std::size_t before = residentBytes();
        Archive archive;
        load(archive, path);
        const std::size_t growth = residentBytes() - before;
        ::write(pipeEnds[1], &growth, sizeof growth);
        ::_exit(0);
    }
    std::size_t growth = 0;
    if (::read(pipeEnds[0], &growth, sizeof growth) != sizeof growth)
        growth = 0;
    ::waitpid(child, nullptr, 0);
    ::close(pipeEnds[0]);
    ::close(pipeEnds[1]);
    return growth;
}

template <class Load>
void loadBenchmark(benchmark::State& state, const std::string& path, Load load) {
    std::size_t nodes = 0;
    for (auto _ : state) {
        Archive archive;
        const LoadResult result = load(archive, path);
        nodes = archive.tree().size();
        benchmark::DoNotOptimize(result);
        state.counters["records"] = static_cast<double>(result.recordsRead);
    }
    state.SetItemsProcessed(state.iterations() *
                            static_cast<std::int64_t>(state.counters["records"]));
    state.counters["nodes"] = static_cast<double>(nodes);
    state.counters["resident_bytes_per_node"] =
        static_cast<double>(residentGrowthOfOneLoad(path, load)) / static_cast<double>(nodes);
}

void BM_LoadBundleNested(benchmark::State& state) {
    loadBenchmark(state, samples().nestedBundle,
                  [](Archive& a, const std::string& p) { return a.LoadBundle(p); });
}

void BM_LoadBundleFlat(benchmark::State& state) {
    loadBenchmark(state, samples().flatBundle,
                  [](Archive& a, const std::string& p) { return a.LoadBundle(p); });
}

void BM_LoadDataFile(benchmark::State& state) {
    loadBenchmark(state, samples().dataFile,
                  [](Archive& a, const std::string& p) { return a.LoadDataFile(p); });
}

// The floor for a load: reading the same directory bytes from the page cache
// in the same block size, and nothing else.
void readDirectoryBytes(benchmark::State& state, const std::string& path, off_t start,
                        std::size_t length) {
    constexpr std::size_t block = 1 << 20;
    std::unique_ptr<char[]> buffer(new char[block]);
    for (auto _ : state) {
        const int fd = ::open(path.c_str(), O_RDONLY);
        for (std::size_t done = 0; done < length; done += block)
            benchmark::DoNotOptimize(::pread(fd, buffer.get(), std::min(block, length - done),
                                             start + static_cast<off_t>(done)));
        ::close(fd);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(length));
}

void BM_ReadBundleDirectoryBytes(benchmark::State& state) {
    readDirectoryBytes(state, samples().nestedBundle, BundleDirectoryPosition,
                       std::size_t{MaxBundleRecords} * BundleRecordSize);
}

void BM_ReadDataDirectoryBytes(benchmark::State& state) {
    readDirectoryBytes(state, samples().dataFile, 8, DataRecords * DataRecordSize);
}

BENCHMARK(BM_LoadBundleNested)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadBundleFlat)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadBundleDirectoryBytes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadDataFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadDataDirectoryBytes)->Unit(benchmark::kMillisecond);

// Extracting one entry of 1 GiB beside `cp` of the same archive on the same
// disk. The folder comes from TARNVIK_BENCH_DIR (default: the current folder),
// so that it can be put on the disk to be measured.
constexpr std::uint32_t LargeEntry = 1u << 30;

struct LargeArchive {
    std::filesystem::path dir =
        std::filesystem::path(std::getenv("TARNVIK_BENCH_DIR") ? std::getenv("TARNVIK_BENCH_DIR")
                                                               : ".") /
        "tarnvik-large-bench";
    std::filesystem::path archive = dir / "LARGE.DAT";

    LargeArchive() {
        std::filesystem::create_directories(dir);
        if (std::filesystem::exists(archive) &&
            std::filesystem::file_size(archive) == 8 + LargeEntry + DataRecordSize)
            return;
        // Header, the entry's bytes, then a one-record directory.
        const std::string directory = dataImage({{"large.bin", 8, LargeEntry}});
        std::string header = directory.substr(0, 8);
        const std::uint32_t dirOffset = 8 + LargeEntry;
        for (int i = 0; i < 4; ++i)
            header[static_cast<std::size_t>(i)] = static_cast<char>(dirOffset >> (8 * i));
        std::FILE* out = std::fopen(archive.c_str(), "wb");
        std::fwrite(header.data(), 1, header.size(), out);
        std::string block(1 << 20, '\x5A');
        for (std::uint32_t done = 0; done < LargeEntry; done += block.size())
            std::fwrite(block.data(), 1, block.size(), out);
        std::fwrite(directory.data() + 8, 1, DataRecordSize, out);
        std::fclose(out);
    }
    ~LargeArchive() { std::filesystem::remove_all(dir); }
};

LargeArchive& largeArchive() {
    static LargeArchive instance;
    return instance;
}

long peakResidentKiB() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

void BM_Extract1GiB(benchmark::State& state) {
    const LargeArchive& large = largeArchive();
    Archive archive;
    archive.LoadDataFile(large.archive);
    const TEntryLocation location = *archive.tree().location(archive.tree().child(0, 0));
    const std::string output = (large.dir / "out.bin").string();
    const long peakBefore = peakResidentKiB();
    for (auto _ : state) {
        archive.ExtractEntry(location, output);
        state.PauseTiming();
        std::filesystem::remove(output);
        ::sync();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * std::int64_t{LargeEntry});
    state.counters["peak_rss_growth_KiB"] = static_cast<double>(peakResidentKiB() - peakBefore);
}

void BM_Cp1GiB(benchmark::State& state) {
    const LargeArchive& large = largeArchive();
    const std::string command =
        "cp '" + large.archive.string() + "' '" + (large.dir / "copy.bin").string() + "'";
    for (auto _ : state) {
        if (std::system(command.c_str()) != 0)
            state.SkipWithError("cp failed");
        state.PauseTiming();
        std::filesystem::remove(large.dir / "copy.bin");
        ::sync();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * std::int64_t{LargeEntry});
}

// cp runs first and once more last, so that the writeback of the freshly
// made archive weighs on neither side alone.
BENCHMARK(BM_Cp1GiB)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_Extract1GiB)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_Cp1GiB)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
