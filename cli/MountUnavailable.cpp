#include "MountCommand.h"
#include "Progress.h"

namespace tarnvik::cli {

// A build without libfuse3 (Windows among them) has no mount.
int mountArchive(const CommandLine&, Progress& progress) {
    progress.report("mount: this tarnvik-cli was built without FUSE (libfuse3)");
    return 2;
}

} // namespace tarnvik::cli
