#pragma once

#include "archive/Platform.h"

#include <QFile>
#include <QString>
#include <filesystem>
#include <string>
#include <string_view>

namespace tarnvik::ui {

// Names cross into the library as the file system's bytes on a POSIX system
// (QFile::encodeName keeps names that are no valid UTF-8) and as UTF-8 on
// Windows, where the library opens them as wide paths and the local 8-bit
// encoding would lose what the code page cannot hold.
inline std::string libraryPath(const QString& path) {
#ifdef Q_OS_WIN
    return path.toStdString();
#else
    return QFile::encodeName(path).toStdString();
#endif
}

inline std::filesystem::path localPath(const QString& path) {
    return platform::pathFromUtf8(libraryPath(path));
}

// A name the library gives back, for the user to read.
inline QString fromLibraryPath(std::string_view path) {
    const QByteArray bytes(path.data(), qsizetype(path.size()));
#ifdef Q_OS_WIN
    return QString::fromUtf8(bytes);
#else
    return QFile::decodeName(bytes);
#endif
}

} // namespace tarnvik::ui
