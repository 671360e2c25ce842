#include "PlainText.h"

#include <QLabel>
#include <QTextDocument>

namespace tarnvik::ui {

QLabel* newPlainLabel(const QString& text) {
    auto* label = new QLabel;
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    return label;
}

QString toolTipText(const QString& text) {
    return Qt::convertFromPlainText(text, Qt::WhiteSpacePre);
}

// Qt shows the first "[*]" of a run as the window's modified mark, or not at
// all, and "[*][*]" as "[*]".
QString titleText(const QString& text) {
    return QString(text).replace(QLatin1String("[*]"), QLatin1String("[*][*]"));
}

QString literalAmpersands(const QString& text) {
    return QString(text).replace(QLatin1Char('&'), QLatin1String("&&"));
}

} // namespace tarnvik::ui
