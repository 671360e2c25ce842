/*
 * Writes the steps of an extraction plan to disk, one after another. Extraction keeps one output
 * path and one shown path, cuts both back to the parent folder at each step and appends the step's
 * name. A file is first written under a partial name in its own folder and moved to its real name
 * once complete. A failure is reported and counted, and the run goes on with the next step, or
 * after a failed folder with the first step that is not below it. The plan must therefore list a
 * folder directly before what it holds.
 */
#include "Extractor.h"

#include "NameText.h"
#include "Progress.h"
#include "archive/Archive.h"
#include "archive/ArchiveError.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace tarnvik::cli {

namespace {

// Makes a new empty file in `folder` for an entry to be written into, under a
// name that tells what it is should the run be cut short; `counter` keeps the
// names of one run apart. Returns its path, or an empty one with errno set.
std::string createPartialFile(std::string_view folder, unsigned& counter) {
    // The process id keeps two runs into one folder apart: process 4211 starts with
    // .tarnvik-partial-4211-0.
    const std::string prefix =
        std::string(folder) + "/.tarnvik-partial-" + std::to_string(::getpid()) + '-';
    for (;;) {
        std::string path = prefix + std::to_string(counter++);
        // O_EXCL makes the call fail with EEXIST when the name is taken, even by a dangling link,
        // so nothing that is already there gets opened or emptied.
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            ::close(fd);
            return path;
        }
        // A taken name only moves on to the next number. Another error, such as a folder without
        // write permission, would come back for each name, so the loop ends with errno left for
        // the caller.
        if (errno != EEXIST)
            return {};
    }
}

// Makes a folder, or takes one that is there: a real folder, not a link.
bool makeFolder(const std::string& path) {
    // Creating first and looking only after EEXIST leaves no gap in which another process could
    // make the folder between a check and the call.
    if (::mkdir(path.c_str(), 0777) == 0)
        return true;
    if (errno != EEXIST)
        return false;
    struct stat status {};
    // lstat does not follow a link, so a link to a folder is refused; accepting it would put the
    // files below it wherever the link points.
    if (::lstat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode))
        return true;
    // lstat may have changed errno, and the caller prints it as the reason.
    errno = EEXIST;
    return false;
}

// Moves the complete file to its name; without `overwrite` only where no
// file is.
bool moveIntoPlace(const std::string& from, const std::string& to, bool overwrite) {
    if (overwrite)
        return ::rename(from.c_str(), to.c_str()) == 0;
    // With RENAME_NOREPLACE the kernel tests for an existing file and renames in one step, so a
    // file that appears at the last moment is kept.
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    // EINVAL is the answer of a file system without the flag and ENOSYS that of a kernel without
    // the call. Other errors, EEXIST among them, are final.
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    // A file system or kernel that cannot refuse to replace: look first.
    struct stat status {};
    if (::lstat(to.c_str(), &status) == 0) {
        errno = EEXIST;
        return false;
    }
    return ::rename(from.c_str(), to.c_str()) == 0;
}

class Extraction {
public:
    // The braces give each length vector one element, the entry for depth 0: the output folder
    // "out" yields {3} for output paths and {0} for shown paths, which leave that folder out.
    Extraction(const Archive& archive, const ExtractionPlan& plan, const ExtractionOptions& options,
               Progress& progress)
        : archive_(archive), plan_(plan), overwrite_(options.overwrite), progress_(progress),
          outputPath_(options.outputDir), outputLength_{options.outputDir.size()}, shownLength_{0} {
        // Notes which file the archive is, so that writeFile can recognise it under another name.
        // stat follows a link, so the file itself is noted.
        if (::stat(options.archivePath.c_str(), &archiveFile_) != 0)
            archiveFile_ = {};
    }

    ExtractionOutcome run() {
        progress_.start(plan_.files, plan_.bytes);
        std::error_code error;
        std::filesystem::create_directories(outputPath_, error);
        // The test of the result decides, not the error code, which only supplies the reason. This
        // test follows links, so the output folder itself may be a link to a folder, unlike the
        // folders below it.
        if (!std::filesystem::is_directory(outputPath_)) {
            progress_.report("Cannot create folder " + shownOutput() + ": " +
                             (error ? error.message() : std::strerror(ENOTDIR)));
            outcome_.notWritten = plan_.files;
            return outcome_;
        }
        // The index moves on inside the body, because a failed folder jumps over all the steps
        // below it.
        for (std::size_t i = 0; i < plan_.steps.size();) {
            const ExtractionStep& step = plan_.steps[i];
            enter(step);
            if (step.renamed)
                report(shownPath_, "written as " + shownOutput());
            // An entry without a location is a folder.
            if (const TEntryLocation* location = archive_.tree().location(step.node)) {
                writeFile(*location);
                ++i;
            } else if (makeFolder(outputPath_)) {
                ++i;
            } else {
                i = skipFolder(i, std::strerror(errno));
            }
        }
        progress_.finish();
        return outcome_;
    }

private:
    // Sets the output path and the shown archive path to the step's.
    void enter(const ExtractionStep& step) {
        // Depths start at 1, so depth - 1 is the parent's. With output folder "out", folder a at
        // depth 1 gives out/a and lengths {3, 5}; file b at depth 2 is cut to 5 and gives out/a/b;
        // a following c at depth 1 is cut to 3 and gives out/c.
        folderLength_ = outputLength_[step.depth - 1];
        outputPath_.resize(folderLength_);
        outputPath_ += '/';
        outputPath_ += step.outputName;
        // The stored shown length includes the folder's trailing slash, so no separator is added
        // here.
        shownPath_.resize(shownLength_[step.depth - 1]);
        appendShownName(shownPath_, archive_.tree().text(step.node));
        if (archive_.tree().kind(step.node) == ekFolder) {
            shownPath_ += '/';
            // Resizing also drops the lengths of deeper folders left from the branch before.
            outputLength_.resize(step.depth + 1);
            outputLength_[step.depth] = outputPath_.size();
            shownLength_.resize(step.depth + 1);
            shownLength_[step.depth] = shownPath_.size();
        }
    }

    std::string shownOutput() const {
        std::string shown;
        appendShownText(shown, outputPath_);
        return shown;
    }

    void report(const std::string& shownEntry, const std::string& message) {
        progress_.report(shownEntry + ": " + message);
    }

    // The folder of step `first` cannot be made: reports it with the files
    // below it and returns the step after them.
    std::size_t skipFolder(std::size_t first, const std::string& reason) {
        const std::uint32_t depth = plan_.steps[first].depth;
        std::uint64_t files = 0;
        std::uint64_t bytes = 0;
        std::size_t next = first + 1;
        // Steps below the folder follow it with a greater depth. For depths 1, 2, 3, 2, 1 and a
        // failure at the first, the loop stops at index 4.
        for (; next < plan_.steps.size() && plan_.steps[next].depth > depth; ++next) {
            if (const TEntryLocation* location = archive_.tree().location(plan_.steps[next].node)) {
                ++files;
                bytes += location->Size;
            }
        }
        report(shownPath_, "Cannot create folder " + shownOutput() + ": " + reason + "; " +
                               std::to_string(files) + (files == 1 ? " file" : " files") +
                               " below it not written");
        // The skipped files count as done, so progress still moves past them.
        finished(files, bytes, false);
        return next;
    }

    void writeFile(const TEntryLocation& location) {
        struct stat existing {};
        // lstat also finds a dangling link, which counts as a file in the way.
        if (::lstat(outputPath_.c_str(), &existing) == 0) {
            if (!overwrite_) {
                skipExisting(location);
                return;
            }
            // Device and inode together identify a file, so the archive is recognised whatever
            // path leads to it. Replacing it would take away its name in the middle of the
            // extraction.
            if (existing.st_dev == archiveFile_.st_dev && existing.st_ino == archiveFile_.st_ino) {
                fail(location, "Cannot create file " + shownOutput() + ": it is the archive");
                return;
            }
        }
        // The partial file lies in the target's own folder, because a rename cannot cross file
        // systems.
        const std::string partial = createPartialFile(
            std::string_view(outputPath_).substr(0, folderLength_), partialCounter_);
        if (partial.empty()) {
            fail(location, "Cannot create file " + shownOutput() + ": " + std::strerror(errno));
            return;
        }
        try {
            archive_.ExtractEntry(location, partial);
        } catch (const ArchiveError& error) {
            ::unlink(partial.c_str());
            fail(location, error.kind() == ArchiveError::Kind::Create
                               ? "Cannot create file " + shownOutput()
                               : std::string(error.what()) + "; " + shownOutput() + " not written");
            return;
        }
        if (!moveIntoPlace(partial, outputPath_, overwrite_)) {
            // Saved first, as unlink may change errno.
            const int reason = errno;
            ::unlink(partial.c_str());
            // A file that appeared after the check above is treated like one that was there from
            // the start.
            if (reason == EEXIST && !overwrite_)
                skipExisting(location);
            else
                fail(location,
                     "Cannot create file " + shownOutput() + ": " + std::strerror(reason));
            return;
        }
        finished(1, location.Size, true);
    }

    void skipExisting(const TEntryLocation& location) {
        fail(location, shownOutput() + " exists; skipped (--overwrite replaces it)");
    }

    // A file that was not written still advances progress by its whole size.
    void fail(const TEntryLocation& location, const std::string& message) {
        report(shownPath_, message);
        finished(1, location.Size, false);
    }

    // Both outcomes pass through here, which keeps the counts and the progress totals in step.
    void finished(std::uint64_t files, std::uint64_t bytes, bool written) {
        (written ? outcome_.written : outcome_.notWritten) += files;
        filesDone_ += files;
        bytesDone_ += bytes;
        progress_.advance(filesDone_, bytesDone_);
    }

    const Archive& archive_;
    const ExtractionPlan& plan_;
    bool overwrite_;
    Progress& progress_;
    // Stays all zero when the archive's path could not be examined.
    struct stat archiveFile_ {};
    // The current step's output path and shown archive path; the path of the
    // folder at each depth is a prefix of each, as long as the vectors say.
    std::string outputPath_;
    std::vector<std::size_t> outputLength_;
    // Length of the output path up to the folder that holds the current step, without the slash
    // after it.
    std::size_t folderLength_ = 0;
    std::string shownPath_;
    std::vector<std::size_t> shownLength_;
    ExtractionOutcome outcome_;
    // Runs on through the whole extraction and is not reset for a new folder.
    unsigned partialCounter_ = 0;
    std::uint64_t filesDone_ = 0;
    std::uint64_t bytesDone_ = 0;
};

} // namespace

// The object serves a single run, since its paths and totals carry the state of that run.
ExtractionOutcome extractPlan(const Archive& archive, const ExtractionPlan& plan,
                              const ExtractionOptions& options, Progress& progress) {
    return Extraction(archive, plan, options, progress).run();
}

} // namespace tarnvik::cli
