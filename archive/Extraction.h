#pragma once

#include "ExtractionPlan.h"

#include <cstdint>
#include <filesystem>
#include <string_view>
#include <system_error>

namespace tarnvik {

class Archive;

// What to do about a file in the way that this extraction did not write.
enum class ExistingFileAnswer { Replace, ReplaceAll, Skip, SkipAll, Cancel };

// Why an entry was not written.
enum class NotWrittenBecause {
    FolderFailed, // the folder could not be made or opened; the files below it with it
    CreateFailed, // the file could not be created or put in place
    Exists,       // a file was in the way and the answer was Skip
    ReadFailed,   // "Stream read error"
    WriteFailed,  // "Stream write error"
};

// The step an observer is told about, and where it goes: below the output
// folder, its names joined with "/".
struct ExtractionEvent {
    const ExtractionStep& step;
    std::string_view outputPath;
};

struct EntryFailure {
    NotWrittenBecause because;
    std::error_code reason;       // the system's, where it gave one
    std::uint64_t filesBelow = 0; // FolderFailed: the files below the folder
};

// What only a front end knows: whether to replace a file, whether to go on,
// and how to tell the user about entries that are renamed or not written.
class ExtractionObserver {
public:
    virtual ~ExtractionObserver() = default;
    // A file not written by this extraction is where the step goes. Not asked
    // again once the answer was ReplaceAll or SkipAll.
    virtual ExistingFileAnswer fileExists(const ExtractionEvent& event) = 0;
    // The step was written (a folder made or opened) under another name than
    // its archive name: one the plan gave it, or one it got because the file
    // system took the planned name for a file this extraction wrote (a
    // case-insensitive file system). Told once the step is on disk, so a step
    // that fails is only reported as not written.
    virtual void renamed(const ExtractionEvent& event) = 0;
    virtual void notWritten(const ExtractionEvent& event, const EntryFailure& failure) = 0;
    // The step's file is written whole and has its name.
    virtual void written(const ExtractionEvent&) {}
    // After each file, written or not. Returns false to stop the extraction.
    virtual bool progress(std::uint64_t filesDone, std::uint64_t bytesDone) = 0;
};

struct ExtractionSummary {
    std::uint64_t written = 0;
    std::uint64_t renamed = 0;    // files and folders
    std::uint64_t notWritten = 0; // files, each reported
    bool cancelled = false;       // files after it neither written nor reported
    // The output folder could not be made or opened; no file was written.
    std::error_code outputFolderError;
};

// Carries out `plan` below `outputFolder`, making that when missing (and not
// when the plan is empty). Everything below it is reached through the
// descriptor of the folder above, never through a link and never by a path
// resolved twice. A file is written unnamed (or under a hidden partial name)
// and named only when whole: a file that fails leaves nothing behind. An
// existing file is replaced only when the observer says so, by a rename that
// replaces a link rather than writing through it; a file this extraction
// wrote itself is never replaced, nor is the archive. Throws ArchiveError
// "Stream read error" when no archive is open.
ExtractionSummary extract(const Archive& archive, const ExtractionPlan& plan,
                          const std::filesystem::path& outputFolder, ExtractionObserver& observer);

} // namespace tarnvik
