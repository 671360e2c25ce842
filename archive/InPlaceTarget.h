#pragma once

#include "Platform.h"

#include <string>

namespace tarnvik {

// The file an in-place replacement writes: the archive, or the file its
// symbolic link leads to, which is replaced where it is so that the link
// stays. That must be the file read (`archive`): a link changed since is a
// ReplacementError; a target that cannot be opened an ArchiveError.
std::string inPlaceTarget(const std::string& archivePath, const platform::Handle& archive);

} // namespace tarnvik
