#include "FileFiller.h"

#include "ArchiveError.h"
#include "ExtractEntry.h"

namespace tarnvik {

namespace {

FilledFile fill(const ArchiveFile& archive, const platform::Handle& folder,
                const TEntryLocation& location, platform::NewFile file) {
    try {
        copyEntry(archive, location, file.handle, true);
    } catch (const ArchiveError& error) {
        platform::discard(file, folder);
        return {{},
                EntryFailure{error.kind() == ArchiveError::Kind::Read
                                 ? NotWrittenBecause::ReadFailed
                                 : NotWrittenBecause::WriteFailed,
                             error.reason()}};
    }
    return {std::move(file), {}};
}

} // namespace

FilledFile fillNewFile(const ArchiveFile& archive, const platform::Handle& folder,
                       const TEntryLocation& location) {
    std::error_code reason;
    platform::NewFile file = platform::createNewFile(folder, reason);
    if (reason)
        return {{}, EntryFailure{NotWrittenBecause::CreateFailed, reason}};
    return fill(archive, folder, location, std::move(file));
}

FileFiller::FileFiller(const ArchiveFile& archive, std::size_t ahead)
    : archive_(archive), ahead_(ahead), thread_([this] { work(); }) {}

FileFiller::~FileFiller() {
    stop();
    {
        const std::lock_guard lock(mutex_);
        ending_ = true;
    }
    workerWakes_.notify_one();
}

void FileFiller::start(const platform::Handle& folder, std::vector<TEntryLocation> entries) {
    stop();
    {
        const std::lock_guard lock(mutex_);
        folder_ = &folder;
        jobs_.clear();
        for (const TEntryLocation& location : entries)
            jobs_.push_back({location, JobState::Waiting, {}});
        taken_ = 0;
        claimed_ = 0;
    }
    workerWakes_.notify_one();
}

FilledFile FileFiller::next() {
    std::unique_lock lock(mutex_);
    const std::size_t index = taken_;
    Job& job = jobs_[index];
    if (index == claimed_) {
        // The second thread has not come to it: no waiting for it.
        ++claimed_;
        job.state = JobState::LeftToCaller;
    }
    // While the second thread fills this one, fill those after it rather
    // than wait: waking each other costs as much as a file.
    while (job.state == JobState::Filling && claimed_ < jobs_.size() && claimed_ - index < ahead_)
        fillJob(jobs_[claimed_++], lock);
    if (job.state == JobState::Filling) {
        callerWaits_ = true;
        callerWakes_.wait(lock, [&] { return job.state != JobState::Filling; });
        callerWaits_ = false;
    }
    ++taken_;
    if (workerWaits_ && roomAhead())
        workerWakes_.notify_one();
    if (job.state == JobState::Filled)
        return std::move(job.result);
    lock.unlock();
    return fillNewFile(archive_, *folder_, job.location);
}

// Fills the claimed `job` unnamed, with `lock` let go meanwhile. Where that
// fails the caller makes the file itself in its turn, partial name and all,
// and reports why it cannot.
void FileFiller::fillJob(Job& job, std::unique_lock<std::mutex>& lock) {
    job.state = JobState::Filling;
    const platform::Handle& folder = *folder_;
    lock.unlock();
    bool filled = false;
    FilledFile result;
    try {
        std::error_code reason;
        platform::NewFile file = platform::createUnnamedFile(folder, reason);
        if (!reason) {
            result = fill(archive_, folder, job.location, std::move(file));
            filled = true;
        }
    } catch (...) {
        result = {};
    }
    lock.lock();
    job.result = std::move(result);
    job.state = filled ? JobState::Filled : JobState::LeftToCaller;
}

void FileFiller::stop() {
    std::unique_lock lock(mutex_);
    // No new job starts once all are claimed; the one under way is waited for.
    claimed_ = jobs_.size();
    callerWaits_ = true;
    callerWakes_.wait(lock, [&] { return !busy_; });
    callerWaits_ = false;
    for (std::size_t i = taken_; i < jobs_.size(); ++i)
        if (jobs_[i].state == JobState::Filled)
            platform::discard(jobs_[i].result.file, *folder_);
    jobs_.clear();
    taken_ = 0;
    claimed_ = 0;
    folder_ = nullptr;
}

// Once as far ahead as it may be, the second thread waits until the caller
// has taken half, so that the two do not wake each other for every file.
bool FileFiller::roomAhead() const {
    return claimed_ < jobs_.size() && claimed_ - taken_ <= ahead_ / 2;
}

void FileFiller::work() {
    std::unique_lock lock(mutex_);
    for (;;) {
        if (ending_)
            return;
        if (claimed_ >= jobs_.size() || claimed_ - taken_ >= ahead_) {
            workerWaits_ = true;
            workerWakes_.wait(lock, [&] { return ending_ || roomAhead(); });
            workerWaits_ = false;
            continue;
        }
        busy_ = true;
        fillJob(jobs_[claimed_++], lock);
        busy_ = false;
        if (callerWaits_)
            callerWakes_.notify_one();
    }
}

} // namespace tarnvik
