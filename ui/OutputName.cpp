/*
 * Checks a proposed file name by its characters alone, and looks a path up on disk without
 * following a link at its end.
 */
#include "OutputName.h"

#include "LibraryPath.h"
#include "archive/Platform.h"

#include <filesystem>

namespace tarnvik::ui {

bool isSingleFileName(const QString& name) {
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..") &&
           !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) &&
           !name.contains(QChar(u'\0'));
}

bool fileExists(const QString& path) {
    std::error_code error;
    const auto status =
        std::filesystem::symlink_status(platform::pathFromUtf8(libraryPath(path)), error);
    // A lookup that fails throws nothing and counts as no file.
    return std::filesystem::exists(status);
}

} // namespace tarnvik::ui
