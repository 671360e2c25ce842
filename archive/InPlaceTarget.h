#pragma once

#include "Platform.h"

#include <string>

namespace tarnvik {

// The file an in-place replacement writes: the archive, or the file its
// symbolic link leads to, which is replaced where it is so that the link
// stays. That must be the file read (`archive`): a link changed since is
// refused. Throws ReplacementError, or ArchiveError "Cannot open file".
std::string inPlaceTarget(const std::string& archivePath, const platform::Handle& archive);

// Refuses an archive with other names (hard links): a new file taking one
// name would part it from the others, which would keep the old bytes, and
// writing over the same file in place could not survive a crash half-way.
// `instead` ends the message with what the user may do instead.
void refuseOtherNames(const std::string& archivePath, const platform::Handle& archive,
                      const std::string& instead);

} // namespace tarnvik
