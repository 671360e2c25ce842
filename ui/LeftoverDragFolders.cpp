#include "LeftoverDragFolders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace tarnvik::ui {

namespace {

const QString Prefix = QStringLiteral("tarnvik-drag-");

} // namespace

QString dragFolderTemplate() {
    return QDir(QDir::tempPath())
        .filePath(Prefix + QString::number(QCoreApplication::applicationPid()) +
                  QStringLiteral("-XXXXXX"));
}

void removeLeftoverDragFolders() {
#ifdef Q_OS_UNIX
    // QTemporaryDir puts six characters of its own after the template.
    static const QRegularExpression name(QStringLiteral("^tarnvik-drag-(\\d{1,9})-[^/]{6}$"));
    const QDir temporary(QDir::tempPath());
    for (const QString& entry : temporary.entryList({Prefix + QLatin1Char('*')},
                                                    QDir::Dirs | QDir::Hidden | QDir::System)) {
        const QRegularExpressionMatch match = name.match(entry);
        if (!match.hasMatch())
            continue;
        const pid_t owner = match.captured(1).toInt();
        if (owner <= 0 || owner == ::getpid())
            continue;
        const QString path = temporary.filePath(entry);
        struct stat status {};
        if (::lstat(QFile::encodeName(path).constData(), &status) != 0 ||
            !S_ISDIR(status.st_mode) || status.st_uid != ::getuid())
            continue;
        // EPERM means a process of another user has the id now: it is alive.
        if (::kill(owner, 0) == 0 || errno != ESRCH)
            continue;
        QDir(path).removeRecursively();
    }
#endif
}

} // namespace tarnvik::ui
