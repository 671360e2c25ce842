#include "InPlaceTarget.h"

#include "ArchiveError.h"
#include "Replacement.h"

#include <filesystem>

namespace tarnvik {

std::string inPlaceTarget(const std::string& archivePath, const platform::Handle& archive) {
    const std::filesystem::path path = platform::pathFromUtf8(archivePath);
    std::error_code error;
    if (!std::filesystem::is_symlink(path, error))
        return archivePath;
    const std::string target = platform::utf8FromPath(std::filesystem::canonical(path, error));
    platform::FileIdentity read;
    platform::FileIdentity found;
    std::uint64_t size = 0;
    platform::Handle targetFile;
    if (!error)
        targetFile = platform::openForReading(platform::pathFromUtf8(target), error);
    if (!error)
        error = platform::identify(archive, read, size);
    if (!error)
        error = platform::identify(targetFile, found, size);
    if (error)
        throw ArchiveError::cannotOpen(archivePath, error);
    if (read != found)
        throw ReplacementError(archivePath + ": the link was changed while it was read");
    return target;
}

} // namespace tarnvik
