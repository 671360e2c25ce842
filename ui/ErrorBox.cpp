#include "ErrorBox.h"

#include <QGuiApplication>
#include <QMessageBox>

namespace tarnvik::ui {

QString errorText(const std::exception& error) {
    return QString::fromStdString(error.what()) + QLatin1Char('.');
}

void showErrorBox(QWidget* parent, const QString& text) {
    QMessageBox::critical(parent, QGuiApplication::applicationDisplayName(), text);
}

} // namespace tarnvik::ui
