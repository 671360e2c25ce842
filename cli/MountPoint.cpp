#include "MountPoint.h"

#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <filesystem>
#include <unistd.h>

namespace tarnvik::cli {

MountPoint realFolderOf(const std::string& given) {
    const int folder = ::open(given.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0)
        return {{}, errno};
    // The name the kernel keeps for what it opened: the folder the path led
    // to then, not a second look-up of the path.
    char path[PATH_MAX];
    const ssize_t length =
        ::readlink(("/proc/self/fd/" + std::to_string(folder)).c_str(), path, sizeof path);
    const int error = length < 0 ? errno : 0;
    ::close(folder);
    if (length < 0)
        return {{}, error};
    if (static_cast<std::size_t>(length) == sizeof path)
        return {{}, ENAMETOOLONG};
    return {std::string(path, static_cast<std::size_t>(length)), 0};
}

bool namesItPlainly(const std::string& given, const std::string& real) {
    const std::filesystem::path plain = std::filesystem::absolute(given).lexically_normal();
    const std::filesystem::path withoutSlash = plain.has_filename() ? plain : plain.parent_path();
    return withoutSlash == real;
}

} // namespace tarnvik::cli
