#include "OpenAddress.h"

#include <QDesktopServices>
#include <QGuiApplication>
#include <QProcess>

namespace tarnvik::ui {

namespace {

bool freeDesktop() {
    const QString platform = QGuiApplication::platformName();
    return platform == QLatin1String("xcb") || platform.startsWith(QLatin1String("wayland"));
}

} // namespace

// The opener is not waited for: a browser it starts may keep it running for
// as long as the browser runs. Ended with the window, it leaves the browser
// running.
void openAddress(const QUrl& address, QObject* context, std::function<void()> failed) {
    if (!freeDesktop()) {
        if (!QDesktopServices::openUrl(address))
            failed();
        return;
    }
    auto* opener = new QProcess(context);
    opener->setProgram(QStringLiteral("xdg-open"));
    opener->setArguments({address.toString()});
    opener->setStandardInputFile(QProcess::nullDevice());
    QObject::connect(opener, &QProcess::errorOccurred, context,
                     [opener, failed](QProcess::ProcessError error) {
                         if (error != QProcess::FailedToStart)
                             return;
                         opener->deleteLater();
                         failed();
                     });
    QObject::connect(opener, &QProcess::finished, context,
                     [opener, failed](int status, QProcess::ExitStatus exit) {
                         opener->deleteLater();
                         if (exit != QProcess::NormalExit || status != 0)
                             failed();
                     });
    opener->start();
}

} // namespace tarnvik::ui
