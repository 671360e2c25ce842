// The command-line tool's own work on the largest trees the formats allow:
// listing (text and JSON Lines) and planning an extraction, without the
// terminal or the disk. side-by-side.sh times the whole tool beside bsdtar
// and 7zz.

#include "MaxBundle.h"
#include "archive/Archive.h"
#include "archive/ExtractionPlan.h"
#include "cli/JsonListing.h"
#include "cli/TextListing.h"
#include "fixture/TempDir.h"

#include <benchmark/benchmark.h>
#include <ostream>

using namespace tarnvik;
using namespace tarnvik::fixture;

namespace {

// Counts what is written and keeps none of it.
class CountingBuffer : public std::streambuf {
public:
    std::size_t written = 0;

protected:
    int overflow(int c) override {
        ++written;
        return c;
    }
    std::streamsize xsputn(const char*, std::streamsize n) override {
        written += static_cast<std::size_t>(n);
        return n;
    }
};

class LoadedArchive {
public:
    LoadedArchive(const std::string& fileName, const std::string& image) {
        writeFile(dir / fileName, image);
        archive.Load(dir / fileName, *archiveKindFromName(fileName));
    }

    TempDir dir;
    Archive archive;
};

const EntryTree& maxBundle() {
    static const LoadedArchive loaded("BUNDLE.000", bundleWithFiles(bench::maxBundleFiles()));
    return loaded.archive.tree();
}

// A chain of `depth` folders, each holding the next, with one file at the
// bottom. The directory announces two records; the folders' counts carry the
// reading down the chain.
std::string deepDataFile(std::size_t depth) {
    std::vector<DataRecord> records(depth, DataRecord{"folder", 0, 0, 64});
    records.push_back({"bottom.bin", 8, 1});
    return dataImage(records, 64, "x");
}

template <class Write> void listing(benchmark::State& state, const EntryTree& tree, Write write) {
    CountingBuffer buffer;
    std::ostream out(&buffer);
    for (auto _ : state)
        write(tree, out);
    state.counters["nodes/s"] = benchmark::Counter(static_cast<double>(tree.size() - 1),
                                                   benchmark::Counter::kIsIterationInvariantRate);
    state.counters["bytes/node"] = static_cast<double>(buffer.written) /
                                   static_cast<double>(state.iterations()) /
                                   static_cast<double>(tree.size() - 1);
}

void BM_TextListingMaxBundle(benchmark::State& state) {
    listing(state, maxBundle(),
            [](const EntryTree& tree, std::ostream& out) { cli::writeTextListing(tree, out); });
}
BENCHMARK(BM_TextListingMaxBundle)->Unit(benchmark::kMillisecond);

void BM_JsonListingMaxBundle(benchmark::State& state) {
    listing(state, maxBundle(),
            [](const EntryTree& tree, std::ostream& out) { cli::writeJsonListing(tree, out); });
}
BENCHMARK(BM_JsonListingMaxBundle)->Unit(benchmark::kMillisecond);

// A path longer than a line keeps its last names only, so the table grows
// with the nodes, however deep the chain.
void BM_TextListingDeepChain(benchmark::State& state) {
    const auto depth = static_cast<std::size_t>(state.range(0));
    const LoadedArchive loaded("DEEP.DAT", deepDataFile(depth));
    listing(state, loaded.archive.tree(),
            [](const EntryTree& tree, std::ostream& out) { cli::writeTextListing(tree, out); });
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_TextListingDeepChain)
    ->RangeMultiplier(4)
    ->Range(1 << 12, 1 << 20)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

void BM_JsonListingDeepChain(benchmark::State& state) {
    const auto depth = static_cast<std::size_t>(state.range(0));
    const LoadedArchive loaded("DEEP.DAT", deepDataFile(depth));
    listing(state, loaded.archive.tree(),
            [](const EntryTree& tree, std::ostream& out) { cli::writeJsonListing(tree, out); });
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_JsonListingDeepChain)
    ->RangeMultiplier(4)
    ->Range(1 << 12, 1 << 20)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

void BM_PlanMaxBundle(benchmark::State& state) {
    const EntryTree& tree = maxBundle();
    for (auto _ : state)
        benchmark::DoNotOptimize(planExtraction(tree, {}));
}
BENCHMARK(BM_PlanMaxBundle)->Unit(benchmark::kMillisecond);

// 65,535 files of one name in one folder: each needs a name of its own.
void BM_PlanOneName(benchmark::State& state) {
    const LoadedArchive loaded("BUNDLE.000", bundleImage(std::vector<BundleRecord>(
                                                 bench::MaxBundleRecords, {"\\same.bin", 1, 0})));
    for (auto _ : state)
        benchmark::DoNotOptimize(planExtraction(loaded.archive.tree(), {}));
}
BENCHMARK(BM_PlanOneName)->Unit(benchmark::kMillisecond);

} // namespace
