/*
 * Settles which path an in-place replacement may write, by comparing what the path leads to with
 * the archive handle already open, and turns down an archive that has further hard links.
 */
#include "InPlaceTarget.h"

#include "ArchiveError.h"
#include "Replacement.h"

#include <filesystem>

namespace tarnvik {

std::string inPlaceTarget(const std::string& archivePath, const platform::Handle& archive) {
    const std::filesystem::path path = platform::pathFromUtf8(archivePath);
    std::error_code error;
    // A failed look-up also counts as no link, and the path comes back unchanged.
    if (!std::filesystem::is_symlink(path, error))
        return archivePath;
    const std::string target = platform::utf8FromPath(std::filesystem::canonical(path, error));
    platform::FileIdentity read;
    platform::FileIdentity found;
    std::uint64_t size = 0;
    platform::Handle targetFile;
    if (!error)
        targetFile = platform::openForReading(platform::pathFromUtf8(target), error);
    // Each step runs only while error is clear, so the first failure is the one thrown.
    if (!error)
        error = platform::identify(archive, read, size);
    if (!error)
        error = platform::identify(targetFile, found, size);
    if (error)
        throw ArchiveError::cannotOpen(archivePath, error);
    if (read != found)
        throw ReplacementError(archivePath, ": the link was changed while it was read");
    return target;
}

void refuseOtherNames(const std::string& archivePath, const platform::Handle& archive,
                      const std::string& instead) {
    std::uint64_t names = 0;
    if (const std::error_code error = platform::linkCount(archive, names))
        throw ArchiveError::cannotOpen(archivePath, error);
    // A new file put under one name leaves the others on the old inode.
    if (names > 1)
        throw ReplacementError(
            archivePath, ": has " + std::to_string(names) +
                             " names (hard links), which would keep the old archive; " + instead);
}

} // namespace tarnvik
