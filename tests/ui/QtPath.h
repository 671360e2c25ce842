#pragma once

#include <QDir>
#include <QString>
#include <filesystem>

// A path as Qt and the window write it: UTF-16, with forward slashes on
// every system.
inline QString qPath(const std::filesystem::path& path) {
    return QString::fromStdU16String(path.generic_u16string());
}

// A path as the window's messages show it: with the system's separators.
inline QString shownPath(const std::filesystem::path& path) {
    return QDir::toNativeSeparators(qPath(path));
}
