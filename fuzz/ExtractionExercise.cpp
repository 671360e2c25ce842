/*
 * Builds a Bundle from the input's lines, extracts it into a scratch folder and compares the disk
 * with the plan. filesOf turns the lines into stored files, whose image is written out and loaded
 * back as an Archive. plannedFiles then works out from the plan and the archive which path should
 * hold which bytes. The comparison runs both ways: planned files must be on disk, and the number
 * of files on disk must match the plan. Failures surface as std::logic_error, thrown by require or
 * by Recorder.
 */
#include "ExtractionExercise.h"

#include "archive/Archive.h"
#include "archive/ArchiveFile.h"
#include "archive/Extraction.h"
#include "archive/SafeName.h"
#include "fixture/ArchiveImages.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace tarnvik::fuzz {

namespace {

namespace fs = std::filesystem;

// A Bundle name field holds 200 bytes with the leading "\".
constexpr std::size_t MaxPath = 199;
constexpr std::size_t MaxFiles = 64;

void require(bool condition, const std::string& what) {
    if (!condition)
        throw std::logic_error(what);
}

// The folder is made on the first call and shared by the later inputs of the process, so each run
// has to leave it empty. mkdtemp replaces the X's in place, which is why the pattern is a writable
// string and becomes the path afterwards.
const fs::path& scratchFolder() {
    static const struct Scratch {
        Scratch() {
            std::string pattern = (fs::temp_directory_path() / "tarnvik-fuzz-x-XXXXXX").string();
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

// Splits at newlines and stops after MaxFiles lines. An empty line still makes a file, named by
// the lone "\", but a final newline adds none: "a\n\nb\n" gives three files holding "0", "1" and
// "2".
std::vector<fixture::StoredFile> filesOf(std::string_view input) {
    std::vector<fixture::StoredFile> files;
    while (!input.empty() && files.size() < MaxFiles) {
        const auto end = std::min(input.find('\n'), input.size());
        const std::string_view path = input.substr(0, std::min(end, MaxPath));
        // Each file holds its own number, so a file on disk tells its entry.
        files.push_back({"\\" + std::string(path), std::to_string(files.size())});
        // Drops the whole line even when its path was cut to MaxPath, so the tail of a long line
        // does not become another file.
        input.remove_prefix(std::min(end + 1, input.size()));
    }
    return files;
}

// Turns the engine's questions and reports into failures. The output folder starts out missing, so
// a file already there could only come from this same extraction. Renames are accepted, since
// plannedFiles goes by the plan's final names.
class Recorder : public ExtractionObserver {
public:
    ExistingFileAnswer fileExists(const ExtractionEvent&) override {
        throw std::logic_error("asked about a file in an empty folder");
    }
    void renamed(const ExtractionEvent&) override {}
    void notWritten(const ExtractionEvent& event, const EntryFailure&) override {
        throw std::logic_error("not written: " + std::string(event.outputPath));
    }
    bool progress(std::uint64_t, std::uint64_t) override { return true; }
};

void checkNames(const ExtractionPlan& plan) {
    for (const ExtractionStep& step : plan.steps) {
        const std::string& name = step.outputName;
        require(!name.empty() && name != "." && name != "..", "a name of no file: " + name);
        require(name.find('/') == std::string::npos && name.find('\0') == std::string::npos,
                "a name with a separator: " + name);
        require(name.size() <= MaxNameBytes, "a name too long: " + name);
    }
}

// The path each file step should be written to, and what it holds there.
std::vector<std::pair<fs::path, std::string>> plannedFiles(const Archive& archive,
                                                           const ExtractionPlan& plan) {
    std::vector<std::pair<fs::path, std::string>> files;
    // A stack of the folders open at the current step, with the empty path at the bottom standing
    // for the output folder itself. Steps must come parent first with depths from 1. A folder "a"
    // at depth 1 is pushed, a file "x" at depth 2 then becomes "a/x", and the next step at depth 1
    // cuts the stack back to the empty path.
    std::vector<fs::path> folders{fs::path()};
    for (const ExtractionStep& step : plan.steps) {
        folders.resize(step.depth);
        const fs::path path = folders.back() / step.outputName;
        if (const TEntryLocation* location = archive.tree().location(step.node)) {
            std::string content(location->Size, '\0');
            archive.file()->readAt(location->Offset, content.data(), content.size());
            files.emplace_back(path, content);
        } else {
            folders.push_back(path);
        }
    }
    return files;
}

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace

void exerciseExtraction(const std::uint8_t* bytes, std::size_t size) {
    const fs::path& scratch = scratchFolder();
    const fs::path archivePath = scratch / "BUNDLE.000";
    const fs::path output = scratch / "out";
    const auto files = filesOf({reinterpret_cast<const char*>(bytes), size});
    {
        // The inner scope closes the stream, and so flushes the image, before the archive is
        // loaded.
        std::ofstream out(archivePath, std::ios::binary | std::ios::trunc);
        const std::string image = fixture::bundleWithFiles(files);
        out.write(image.data(), static_cast<std::streamsize>(image.size()));
        require(out.good(), "cannot write the scratch archive");
    }
    Archive archive;
    archive.LoadBundle(archivePath);
    const ExtractionPlan plan = planExtraction(archive.tree(), {});
    checkNames(plan);
    require(plan.files == files.size(), "a file is missing from the plan");

    Recorder recorder;
    std::error_code ignoreMissing;
    const ExtractionSummary summary = extract(archive, plan, output, recorder);
    require(summary.written == plan.files && summary.notWritten == 0, "files not written");

    // Every planned file where the plan put it, with its own bytes; nothing
    // else but the folders on the way, and nothing outside the output.
    std::set<std::string> contents;
    for (const auto& [path, content] : plannedFiles(archive, plan)) {
        // symlink_status does not follow links, so a link to a regular file fails here too.
        require(fs::is_regular_file(fs::symlink_status(output / path)),
                "not written where planned: " + path.string());
        require(readFile(output / path) == content, "wrong bytes in " + path.string());
        contents.insert(content);
    }
    // The contents are the files' distinct numbers, so a smaller set means that two planned files
    // held the same one.
    require(contents.size() == plan.files, "two entries on one file");
    std::size_t onDisk = 0;
    require(fs::exists(output) == !plan.steps.empty(), "an output folder made for nothing");
    // With the error_code overload a missing output folder gives an empty walk, as when the plan
    // has no steps.
    for (const auto& entry : fs::recursive_directory_iterator(output, ignoreMissing)) {
        require(!entry.is_symlink(), "a link below the output");
        onDisk += entry.is_regular_file();
    }
    require(onDisk == plan.files, "files on disk that no entry wrote");
    // Only the archive may lie in the scratch folder, plus "out" when the plan has steps.
    require(std::distance(fs::directory_iterator(scratch), fs::directory_iterator()) ==
                (plan.steps.empty() ? 1 : 2),
            "something written beside the output folder");
    // The archive is closed before its file is removed; the next input reuses both paths.
    archive.close();
    fs::remove_all(output);
    fs::remove(archivePath);
}

} // namespace tarnvik::fuzz
