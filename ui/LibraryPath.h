#pragma once

#include <QFile>
#include <QString>
#include <string>

namespace tarnvik::ui {

// A path as the library takes it: the file system's bytes on a POSIX system
// (QFile::encodeName keeps names that are no valid UTF-8), UTF-8 on Windows,
// where the library opens it as a wide path and the local 8-bit encoding
// would lose what the code page cannot hold.
inline std::string libraryPath(const QString& path) {
#ifdef Q_OS_WIN
    return path.toStdString();
#else
    return QFile::encodeName(path).toStdString();
#endif
}

} // namespace tarnvik::ui
