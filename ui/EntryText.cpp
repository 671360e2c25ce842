#include "EntryText.h"

#include "archive/Windows1252.h"

namespace tarnvik::ui {

QString displayName(std::string_view bytes) {
    QString name(static_cast<qsizetype>(bytes.size()), Qt::Uninitialized);
    QChar* out = name.data();
    // Every code point of the code page lies below U+10000, so one QChar each.
    for (const char byte : bytes)
        *out++ =
            QChar(static_cast<char16_t>(windows1252CodePoint(static_cast<unsigned char>(byte))));
    return name;
}

QString sizeText(std::uint32_t size) {
    return QString::number(size);
}

QString offsetText(std::uint32_t offset) {
    return QStringLiteral("%1").arg(offset, 8, 16, QLatin1Char('0')).toUpper();
}

} // namespace tarnvik::ui
