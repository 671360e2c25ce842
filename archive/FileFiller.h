#pragma once

#include "EntryTree.h"
#include "Extraction.h"
#include "Platform.h"

#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace tarnvik {

class ArchiveFile;

// A new file in a folder holding an entry's bytes, not yet named; or why
// there is none (no file then).
struct FilledFile {
    platform::NewFile file;
    std::optional<EntryFailure> failure;
};

// Creates a file in `folder` and copies the entry into it. A file that fails
// is discarded.
FilledFile fillNewFile(const ArchiveFile& archive, const platform::Handle& folder,
                       const TEntryLocation& location);

// Fills the files of a run of entries going into one folder on a second
// thread, a few files ahead of the thread that names them (each an open
// descriptor, so no more than the caller can spare): where files are
// many and small, creating and naming them costs more than their bytes, and
// each thread takes half. Only unnamed files are made there, which leave
// nothing behind when the process ends; what the second thread cannot do the
// caller's thread does in its turn, as do files the second thread has not
// come to yet, and rather than wait for the second thread the caller fills
// the files after the one it waits for. Everything a user sees stays on the
// caller's thread, in order.
class FileFiller {
public:
    // `ahead`: how many files filled and not yet taken there may be at most.
    FileFiller(const ArchiveFile& archive, std::size_t ahead);
    ~FileFiller();
    FileFiller(const FileFiller&) = delete;
    FileFiller& operator=(const FileFiller&) = delete;

    // Starts on these entries, to go into `folder`, which stays open until
    // stop() or the next start().
    void start(const platform::Handle& folder, std::vector<TEntryLocation> entries);
    // The file of the run's next entry.
    FilledFile next();
    // Ends the run; files filled and not taken are discarded.
    void stop();

private:
    enum class JobState { Waiting, Filling, Filled, LeftToCaller };
    struct Job {
        TEntryLocation location;
        JobState state = JobState::Waiting;
        FilledFile result;
    };

    void work();
    void fillJob(Job& job, std::unique_lock<std::mutex>& lock);
    bool roomAhead() const;

    const ArchiveFile& archive_;
    const std::size_t ahead_;
    std::mutex mutex_;
    std::condition_variable workerWakes_;
    std::condition_variable callerWakes_;
    const platform::Handle* folder_ = nullptr;
    std::vector<Job> jobs_;
    std::size_t taken_ = 0;   // jobs handed to the caller
    std::size_t claimed_ = 0; // jobs either thread has begun
    bool busy_ = false;       // the second thread is filling a file
    bool workerWaits_ = false;
    bool callerWaits_ = false;
    bool ending_ = false;
    // Last, so that it ends before what it uses goes.
    std::jthread thread_;
};

} // namespace tarnvik
