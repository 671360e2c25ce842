#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace tarnvik::cli::test {

struct ToolRun {
    int status = -1;
    std::string out;
    std::string err;
};

// What sets a tool's process apart from an ordinary run.
struct ToolProcess {
    // Where stdout goes instead of being collected, e.g. /dev/full.
    std::filesystem::path out;
    // The largest file the tool may write, in bytes; 0 for no limit. A write
    // past it fails as one on a full disk does.
    unsigned long fileSizeLimit = 0;
    // The most address space the tool may map, in bytes; 0 for no limit.
    // Beyond it an allocation fails as it does when memory runs out.
    unsigned long addressSpaceLimit = 0;
    // The most descriptors the tool may have open at once; 0 for the usual
    // limit.
    unsigned long descriptorLimit = 0;
    // As on a kernel before Linux 5.6: openat2 fails with ENOSYS.
    bool withoutOpenat2 = false;
    // Run as the user nobody when the tests run as root, so that permission
    // bits hold for the tool. Its work folder must then be open to all.
    bool unprivileged = false;
    // The file system refuses files without a name (O_TMPFILE), as vfat and
    // NFS do, so that the tool writes under hidden names.
    bool noUnnamedFiles = false;
    // A program the tool runs under, with its arguments, e.g. strace.
    std::vector<std::string> runUnder = {};
    // Called with the tool's process id while it runs, e.g. to signal it.
    std::function<void(pid_t)> whileRunning;
};

// The exit status of a run that could not drop root: the build is in a folder
// the user nobody cannot reach.
inline constexpr int CannotRunUnprivileged = 126;

// Runs the built tarnvik-cli with `args` in the folder `workDir`, with no
// input, and collects what it printed and its exit status: 128 + the signal
// for a tool a signal ended, as a shell has it.
ToolRun runTool(const std::vector<std::string>& args, const std::filesystem::path& workDir,
                const ToolProcess& process = {});

} // namespace tarnvik::cli::test
