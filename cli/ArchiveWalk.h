#pragma once

#include "archive/ArchiveKind.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <system_error>

namespace tarnvik::cli {

// Walks the folder `top` and everything below it in name order (a folder's
// entries sorted by their bytes, each folder walked where it sorts) and hands
// `found` every file whose name says an archive kind, with that kind; with
// `onlyKind`, only the files of that kind. A link to a folder is not followed,
// so no walk goes round in a circle; a link to a file is taken as the file.
// A folder that cannot be read goes to `failed` with the system's reason, and
// the walk goes on.
void walkArchives(const std::filesystem::path& top, std::optional<ArchiveKind> onlyKind,
                  const std::function<void(const std::filesystem::path&, ArchiveKind)>& found,
                  const std::function<void(const std::filesystem::path&, std::error_code)>& failed);

} // namespace tarnvik::cli
