#include "ErrorBox.h"

#include "EntryText.h"
#include "archive/ArchiveError.h"

#include <QMessageBox>

namespace tarnvik::ui {

QString applicationTitle() {
    return QStringLiteral("Tarnvik 1.0");
}

QString errorText(const std::exception& error) {
    QString text = shownText(QString::fromStdString(error.what())) + QLatin1Char('.');
    if (const auto* archiveError = dynamic_cast<const ArchiveError*>(&error);
        archiveError && archiveError->reason())
        text += QLatin1Char('\n') +
                shownText(QString::fromStdString(archiveError->reason().message())) +
                QLatin1Char('.');
    return text;
}

void showErrorBox(QWidget* parent, const QString& text) {
    QMessageBox box(QMessageBox::Critical, applicationTitle(), text, QMessageBox::Ok, parent);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

} // namespace tarnvik::ui
