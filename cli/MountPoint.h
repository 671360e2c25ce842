#pragma once

#include <string>

namespace tarnvik::cli {

// The folder a mount goes on, named as the kernel names it: an absolute path
// through no symbolic link. libfuse unmounts by this name when a signal ends
// the mount, by then perhaps from the folder "/", and fusermount3 -u refuses
// a link, so the mount must be made and told by it.
struct MountPoint {
    std::string path;
    // Why `given` is no folder to mount on (an errno value), or 0.
    int error = 0;
};

MountPoint realFolderOf(const std::string& given);

// Whether `given` names `real` without a link on the way: as itself or
// relative to the current folder.
bool namesItPlainly(const std::string& given, const std::string& real);

} // namespace tarnvik::cli
