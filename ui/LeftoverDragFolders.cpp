#include "LeftoverDragFolders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <cerrno>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace tarnvik::ui {

namespace {

const QString Prefix = QStringLiteral("tarnvik-drag-");

#ifdef Q_OS_WIN
// The temporary folder is the user's own on Windows; a link in it is not a
// drag folder.
bool isOwnFolder(const QString& path) {
    const QFileInfo folder(path);
    return folder.isDir() && !folder.isSymLink() && !folder.isJunction();
}

// A process that cannot be opened for want of rights is another user's, and
// alive.
bool hasEnded(qint64 pid) {
    HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, static_cast<DWORD>(pid));
    if (!process)
        return GetLastError() == ERROR_INVALID_PARAMETER;
    DWORD code = 0;
    const bool ended = GetExitCodeProcess(process, &code) && code != STILL_ACTIVE;
    CloseHandle(process);
    return ended;
}
#else
bool isOwnFolder(const QString& path) {
    struct stat status {};
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0 && S_ISDIR(status.st_mode) &&
           status.st_uid == ::getuid();
}

// EPERM means a process of another user has the id now: it is alive.
bool hasEnded(qint64 pid) {
    return ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
}
#endif

} // namespace

QString dragFolderTemplate() {
    return QDir(QDir::tempPath())
        .filePath(Prefix + QString::number(QCoreApplication::applicationPid()) +
                  QStringLiteral("-XXXXXX"));
}

void removeLeftoverDragFolders() {
    // QTemporaryDir puts six characters of its own after the template.
    static const QRegularExpression name(QStringLiteral("^tarnvik-drag-(\\d{1,9})-[^/\\\\]{6}$"));
    const QDir temporary(QDir::tempPath());
    for (const QString& entry : temporary.entryList({Prefix + QLatin1Char('*')},
                                                    QDir::Dirs | QDir::Hidden | QDir::System)) {
        const QRegularExpressionMatch match = name.match(entry);
        if (!match.hasMatch())
            continue;
        const qint64 owner = match.captured(1).toLongLong();
        if (owner <= 0 || owner == QCoreApplication::applicationPid())
            continue;
        const QString path = temporary.filePath(entry);
        if (isOwnFolder(path) && hasEnded(owner))
            QDir(path).removeRecursively();
    }
}

} // namespace tarnvik::ui
