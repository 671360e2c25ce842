// Runs every seed and every input that once made a fuzzer fail through what
// the fuzzers do with an input, so a fixed fault stays fixed in every build.

#include "fuzz/ArchiveExercise.h"
#include "fuzz/ExtractionExercise.h"
#ifdef TARNVIK_FUZZ_PREVIEW
#include "fuzz/PreviewExercise.h"
#endif
#include "fuzz/ReplacementExercise.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <vector>

using namespace tarnvik::fuzz;
namespace fs = std::filesystem;

namespace {

using Exercise = void (*)(const std::uint8_t* bytes, std::size_t size);

// One row of the suite. The two folders are relative to the fuzz folder, and title ends the test's
// name, so titles must be unique and hold only letters, digits and underscores.
struct ReplayCase {
    std::string title;
    Exercise exercise;
    std::string corpus;
    std::string regressions;
};

class Replay : public testing::TestWithParam<ReplayCase> {};

// Both folders of a case must exist, since the iterator throws on a missing one. A .gitkeep is no
// input, so a folder holding just that counts as empty.
std::vector<fs::path> filesIn(const fs::path& folder) {
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.is_regular_file() && entry.path().filename() != ".gitkeep")
            files.push_back(entry.path());
    // A directory is listed in no fixed order; sorting makes failures appear in the same order on
    // each run.
    std::sort(files.begin(), files.end());
    return files;
}

std::string readFile(const fs::path& path) {
    // Binary mode keeps Windows from translating line ends, which would alter the input.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST_P(Replay, EveryInputPassesItsFuzzersChecks) {
    const ReplayCase& c = GetParam();
    const fs::path fuzzFolder = TARNVIK_FUZZ_FOLDER;
    const std::vector<fs::path> seeds = filesIn(fuzzFolder / c.corpus);
    // Without seeds the loop could pass having run nothing. The regressions folder may be empty.
    ASSERT_FALSE(seeds.empty()) << "no seeds in " << (fuzzFolder / c.corpus);
    std::vector<fs::path> inputs = filesIn(fuzzFolder / c.regressions);
    inputs.insert(inputs.end(), seeds.begin(), seeds.end());

    for (const fs::path& input : inputs) {
        const std::string bytes = readFile(input);
        try {
            c.exercise(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
        } catch (const std::exception& error) {
            // ADD_FAILURE does not end the test, so the inputs after a failing one are still
            // tried.
            ADD_FAILURE() << input << ": " << error.what();
        }
    }
}

std::vector<ReplayCase> replayCases() {
    std::vector<ReplayCase> cases{
        {"Bundle",
         [](const std::uint8_t* bytes, std::size_t size) {
             exerciseArchive(tarnvik::ArchiveKind::Bundle, bytes, size);
         },
         "corpus/bundle", "regressions/bundle"},
        {"DataFile",
         [](const std::uint8_t* bytes, std::size_t size) {
             exerciseArchive(tarnvik::ArchiveKind::Data, bytes, size);
         },
         "corpus/data", "regressions/data"},
        {"Extraction", exerciseExtraction, "corpus/extraction", "regressions/extraction"},
        {"Replacement", exerciseReplacement, "corpus/replacement", "regressions/replacement"}};
#ifdef TARNVIK_FUZZ_PREVIEW
    cases.push_back({"Preview", exercisePreview, "corpus/preview", "regressions/preview"});
#endif
    return cases;
}

// The title replaces the row's number, giving names such as
// Targets/Replay.EveryInputPassesItsFuzzersChecks/Bundle to filter by.
INSTANTIATE_TEST_SUITE_P(Targets, Replay, testing::ValuesIn(replayCases()),
                         [](const auto& row) { return row.param.title; });

} // namespace
