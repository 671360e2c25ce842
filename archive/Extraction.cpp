#include "Extraction.h"

#include "Archive.h"
#include "ArchiveError.h"
#include "ArchiveFile.h"
#include "FileFiller.h"
#include "FolderStack.h"
#include "Platform.h"
#include "SafeName.h"

#include <algorithm>
#include <optional>
#include <unordered_set>
#include <vector>

namespace tarnvik {

namespace {

using platform::FileIdentity;
using platform::Handle;

constexpr int MaxAttempts = 16;
// From this many files on, a second thread fills them.
constexpr std::uint64_t ManyFiles = 64;

// What the descriptors the process has to spare go to, besides what writing
// always needs: folders held open, and files the second thread fills ahead.
// A second thread that could fill only a few ahead would mostly wait for the
// first: below that it is not started.
struct DescriptorShares {
    std::size_t heldFolders;
    std::size_t filledAhead; // 0 for no second thread
};

DescriptorShares shareDescriptors(std::size_t spare) {
    // Left to the rest of the process, a window's other threads above all.
    const std::size_t reserve = std::min<std::size_t>(spare / 4, 16);
    // The output folder, two folders on the way while one is opened again,
    // the file being written and the copy of it that a flush closes.
    constexpr std::size_t Writing = 5;
    constexpr std::size_t MostHeldFolders = 64;
    constexpr std::size_t MostAhead = 32;
    constexpr std::size_t LeastAhead = 8;
    const std::size_t left = spare > reserve + Writing ? spare - reserve - Writing : 0;
    const std::size_t held = std::clamp<std::size_t>(left / 4, 1, MostHeldFolders);
    const std::size_t ahead = std::min(MostAhead, left > held ? left - held : 0);
    return {held, ahead >= LeastAhead ? ahead : 0};
}

class Extraction {
public:
    Extraction(const ArchiveFile& archive, const EntryTree& tree, const ExtractionPlan& plan,
               ExtractionObserver& observer, const DescriptorShares& shares)
        : archive_(archive), tree_(tree), plan_(plan), observer_(observer),
          folders_(shares.heldFolders), filledAhead_(shares.filledAhead) {}

    ExtractionSummary run(const std::filesystem::path& outputFolder) {
        if (plan_.steps.empty())
            return summary_;
        platform::Handle output =
            platform::openOutputFolder(outputFolder, summary_.outputFolderError);
        if (summary_.outputFolderError) {
            summary_.notWritten = plan_.files;
            return summary_;
        }
        folders_.push({std::move(output), {}, 0, false});
        if (plan_.files >= ManyFiles && filledAhead_ > 0)
            filler_.emplace(archive_, filledAhead_);
        for (std::size_t i = 0; i < plan_.steps.size() && !summary_.cancelled;) {
            const ExtractionStep& step = plan_.steps[i];
            enter(step);
            // Coming back up to a folder that was let go.
            const std::error_code lost = folders_.reach(outputPath_);
            const TEntryLocation* location = tree_.location(step.node);
            if (location && lost) {
                fail(step, *location, {NotWrittenBecause::CreateFailed, lost});
                ++i;
            } else if (location) {
                if (i >= runEnd_)
                    fillAhead(i);
                writeFile(step, *location, i < runEnd_);
                ++i;
            } else {
                i = lost ? skipFolder(i, lost) : makeFolder(i);
            }
        }
        if (filler_)
            filler_->stop();
        return summary_;
    }

private:
    // What to do with the file of a step, decided by what is at its name.
    enum class Decision { WriteNew, Replace, Skip, Cancel, Fail };

    // Leaves the folders deeper than the step's and sets the output path to
    // the step's.
    void enter(const ExtractionStep& step) {
        folders_.keep(step.depth);
        setLastName(step, step.outputName);
    }

    void setLastName(const ExtractionStep& step, const std::string& name) {
        outputPath_.resize(folders_.deepest().pathLength);
        if (step.depth > 1)
            outputPath_ += '/';
        outputPath_ += name;
    }

    const Handle& folder() const { return folders_.deepest().handle; }

    // Hands the files from step `first` on that go into the same folder to
    // the filler, until a file is found in the way there: from then on each
    // file is looked for before its bytes are copied, so that a second
    // extraction into the same folder does not copy every file it skips.
    void fillAhead(std::size_t first) {
        if (!filler_ || folders_.deepest().clashed)
            return;
        const std::uint32_t depth = plan_.steps[first].depth;
        std::vector<TEntryLocation> entries;
        for (std::size_t i = first; i < plan_.steps.size() && plan_.steps[i].depth == depth; ++i) {
            const TEntryLocation* location = tree_.location(plan_.steps[i].node);
            if (!location)
                break;
            entries.push_back(*location);
        }
        if (entries.size() < 2)
            return;
        runEnd_ = first + entries.size();
        filler_->start(folder(), std::move(entries));
    }

    ExtractionEvent event(const ExtractionStep& step) const { return {step, outputPath_}; }

    void reportRenamed(const ExtractionStep& step) {
        ++summary_.renamed;
        observer_.renamed(event(step));
    }

    // The folder at a name this extraction already made is taken, by the file
    // system, for another folder of a name the plan held apart: the step gets
    // the next free suffix instead.
    std::size_t makeFolder(std::size_t index) {
        const ExtractionStep& step = plan_.steps[index];
        std::string name = step.outputName;
        for (unsigned suffix = 2;; ++suffix) {
            bool made = false;
            std::error_code error;
            Handle folder = platform::openSubfolder(this->folder(), name, made, error);
            FileIdentity identity;
            std::uint64_t size = 0;
            if (!error)
                error = platform::identify(folder, identity, size);
            if (error)
                return skipFolder(index, error);
            if (!made && written_.contains(identity)) {
                name = nameWithSuffix(step.outputName, suffix);
                continue;
            }
            if (made)
                written_.insert(identity);
            if (name != step.outputName)
                setLastName(step, name);
            if (step.renamed || name != step.outputName)
                reportRenamed(step);
            folders_.push({std::move(folder), identity, outputPath_.size(), made});
            return index + 1;
        }
    }

    // Reports the folder of step `first` with the files below it, and
    // returns the step after them.
    std::size_t skipFolder(std::size_t first, std::error_code reason) {
        const std::uint32_t depth = plan_.steps[first].depth;
        std::uint64_t files = 0;
        std::uint64_t bytes = 0;
        std::size_t next = first + 1;
        for (; next < plan_.steps.size() && plan_.steps[next].depth > depth; ++next) {
            if (const TEntryLocation* location = tree_.location(plan_.steps[next].node)) {
                ++files;
                bytes += location->Size;
            }
        }
        observer_.notWritten(event(plan_.steps[first]),
                             {NotWrittenBecause::FolderFailed, reason, files});
        finished(files, bytes, false);
        return next;
    }

    // Looks at what is at `name` and decides; moves `name` on to the next
    // suffix of the step's name while what is there is a file this
    // extraction wrote.
    Decision decide(const ExtractionStep& step, std::string& name, unsigned& suffix,
                    std::error_code& reason) {
        for (;;) {
            FileIdentity identity;
            bool special = false;
            reason = platform::identifyAt(folder(), name, identity, special);
            if (reason == std::errc::no_such_file_or_directory) {
                reason = {};
                return Decision::WriteNew;
            }
            if (reason)
                return Decision::Fail;
            if (written_.contains(identity)) {
                name = nameWithSuffix(step.outputName, suffix++);
                setLastName(step, name);
                continue;
            }
            // A rename would put a file where a device (say /dev/full) was.
            if (special) {
                reason = ExtractionErrc::NotARegularFile;
                return Decision::Fail;
            }
            if (skipAll_)
                return Decision::Skip;
            if (!replaceAll_) {
                switch (observer_.fileExists(event(step))) {
                case ExistingFileAnswer::SkipAll:
                    skipAll_ = true;
                    return Decision::Skip;
                case ExistingFileAnswer::Skip:
                    return Decision::Skip;
                case ExistingFileAnswer::Cancel:
                    return Decision::Cancel;
                case ExistingFileAnswer::ReplaceAll:
                    replaceAll_ = true;
                    break;
                case ExistingFileAnswer::Replace:
                    break;
                }
            }
            // By identity, taken when the archive was opened: no failing call
            // can make this check pass.
            if (identity == archive_.identity()) {
                reason = ExtractionErrc::IsTheArchive;
                return Decision::Fail;
            }
            return Decision::Replace;
        }
    }

    // Ends the step when the decision is not to write it; says whether it did.
    bool settled(const ExtractionStep& step, const TEntryLocation& location, Decision decision,
                 std::error_code reason) {
        switch (decision) {
        case Decision::WriteNew:
        case Decision::Replace:
            return false;
        case Decision::Skip:
            fail(step, location, {NotWrittenBecause::Exists, {}});
            break;
        case Decision::Cancel:
            summary_.cancelled = true;
            break;
        case Decision::Fail:
            fail(step, location, {NotWrittenBecause::CreateFailed, reason});
            break;
        }
        return true;
    }

    // `filled`: the filler has the step's file.
    void writeFile(const ExtractionStep& step, const TEntryLocation& location, bool filled) {
        std::string name = step.outputName;
        unsigned suffix = 2;
        std::error_code reason;
        // Looking first spares copying the bytes of a file that is skipped.
        // A folder made by this extraction held nothing, and a file the
        // filler has is copied already: what is there is found when the file
        // is named, one call a file fewer.
        Decision decision = Decision::WriteNew;
        if (!folders_.deepest().made && !filled) {
            decision = decide(step, name, suffix, reason);
            if (settled(step, location, decision, reason))
                return;
        }
        FilledFile filledFile =
            filled ? filler_->next() : fillNewFile(archive_, folder(), location);
        if (filledFile.failure) {
            fail(step, location, *filledFile.failure);
            return;
        }
        platform::NewFile& file = filledFile.file;
        // What was not there a moment ago may be now: another program's
        // file, or one of this extraction under a name the file system holds
        // equal. A name that keeps coming and going is given up on.
        for (int attempt = 1;; ++attempt) {
            reason = platform::publish(file, folder(), name, decision == Decision::Replace);
            if (reason != std::errc::file_exists || attempt == MaxAttempts)
                break;
            if (filled)
                stopFilling();
            decision = decide(step, name, suffix, reason);
            if (settled(step, location, decision, reason)) {
                platform::discard(file, folder());
                return;
            }
        }
        if (reason) {
            platform::discard(file, folder());
            fail(step, location, {NotWrittenBecause::CreateFailed, reason});
            return;
        }
        written_.insert(file.identity);
        if (step.renamed || name != step.outputName)
            reportRenamed(step);
        observer_.written(event(step));
        finished(1, location.Size, true);
    }

    // A file was in the way in this folder: the rest of it is filled in turn,
    // after looking.
    void stopFilling() {
        folders_.markClashed();
        filler_->stop();
        runEnd_ = 0;
    }

    void fail(const ExtractionStep& step, const TEntryLocation& location,
              const EntryFailure& failure) {
        observer_.notWritten(event(step), failure);
        finished(1, location.Size, false);
    }

    void finished(std::uint64_t files, std::uint64_t bytes, bool written) {
        (written ? summary_.written : summary_.notWritten) += files;
        filesDone_ += files;
        bytesDone_ += bytes;
        if (!observer_.progress(filesDone_, bytesDone_))
            summary_.cancelled = true;
    }

    const ArchiveFile& archive_;
    const EntryTree& tree_;
    const ExtractionPlan& plan_;
    ExtractionObserver& observer_;
    // The folder at each depth, the output folder first.
    FolderStack folders_;
    std::string outputPath_;
    // Every file and folder this extraction wrote or made.
    std::unordered_set<FileIdentity, platform::FileIdentityHash> written_;
    bool replaceAll_ = false;
    bool skipAll_ = false;
    std::uint64_t filesDone_ = 0;
    std::uint64_t bytesDone_ = 0;
    ExtractionSummary summary_;
    std::size_t filledAhead_;
    // Where files are many. Declared after the folders it fills, so that it
    // stops before they close.
    std::optional<FileFiller> filler_;
    // The step after the filler's run.
    std::size_t runEnd_ = 0;
};

} // namespace

ExtractionSummary extract(const Archive& archive, const ExtractionPlan& plan,
                          const std::filesystem::path& outputFolder, ExtractionObserver& observer) {
    const ArchiveFile* file = archive.file();
    if (!file)
        throw ArchiveError::readError();
    return Extraction(*file, archive.tree(), plan, observer,
                      shareDescriptors(platform::spareDescriptors()))
        .run(outputFolder);
}

} // namespace tarnvik
