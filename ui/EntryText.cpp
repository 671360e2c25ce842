/*
 * Turns stored names, sizes and offsets into text, and typed text back into stored bytes.
 * displayName() decodes each byte to one character and archiveBytes() reverses it, while
 * shownText() makes control characters visible for the screen. entryPath() joins decoded names
 * without that escaping, so its result still holds any control characters.
 */
#include "EntryText.h"

#include "archive/Windows1252.h"

#include <QDir>
#include <QStringList>
#include <algorithm>
#include <array>

namespace tarnvik::ui {

namespace {

bool isControl(QChar c) {
    return c.unicode() < 0x20 || (c.unicode() >= 0x7F && c.unicode() < 0xA0);
}

} // namespace

QString displayName(std::string_view bytes) {
    // The buffer starts uninitialized; the loop must write exactly one character per byte to fill
    // it.
    QString name(static_cast<qsizetype>(bytes.size()), Qt::Uninitialized);
    QChar* out = name.data();
    // Every code point of the code page lies below U+10000, so one QChar each.
    for (const char byte : bytes)
        *out++ =
            QChar(static_cast<char16_t>(windows1252CodePoint(static_cast<unsigned char>(byte))));
    return name;
}

QString shownText(const QString& text) {
    if (std::none_of(text.begin(), text.end(), isControl))
        return text;
    static constexpr char16_t HexDigits[] = u"0123456789ABCDEF";
    QString shown;
    // Each escape turns one character into four, so the spare 8 covers two escapes; with more, the
    // string simply grows.
    shown.reserve(text.size() + 8);
    for (const QChar c : text) {
        if (!isControl(c)) {
            shown += c;
            continue;
        }
        shown += QLatin1String("\\x");
        // Control characters all lie below 0xA0, so two digits are enough: a line feed, 0x0A,
        // gives 0 and A, shown as \x0A.
        shown += QChar(HexDigits[c.unicode() >> 4]);
        shown += QChar(HexDigits[c.unicode() & 0xF]);
    }
    return shown;
}

QString shownPath(const QString& path) {
    return shownText(QDir::toNativeSeparators(path));
}

QString shownName(std::string_view bytes) {
    return shownText(displayName(bytes));
}

QString sizeText(std::uint32_t size) {
    return QString::number(size);
}

QString offsetText(std::uint32_t offset) {
    // Eight digits hold any 32-bit value: 6699 is 1a2b in hexadecimal, padded to 00001a2b and then
    // raised to 00001A2B.
    return QStringLiteral("%1").arg(offset, 8, 16, QLatin1Char('0')).toUpper();
}

QString entryPath(const EntryTree& tree, NodeId node) {
    QStringList names;
    for (NodeId id = node; id != NoNode && id != tree.root(); id = tree.parent(id))
        names.prepend(displayName(tree.text(id)));
    return names.join(QLatin1Char('/'));
}

std::optional<std::string> archiveBytes(const QString& text) {
    static const std::array<char32_t, 256> codePoints = [] {
        std::array<char32_t, 256> table{};
        for (int byte = 0; byte < 256; ++byte)
            table[static_cast<std::size_t>(byte)] =
                windows1252CodePoint(static_cast<unsigned char>(byte));
        return table;
    }();
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(text.size()));
    // Going through UCS-4 makes a surrogate pair one code point, looked up once as a whole.
    for (const char32_t codePoint : text.toUcs4()) {
        const auto found = std::find(codePoints.begin(), codePoints.end(), codePoint);
        if (found == codePoints.end())
            return std::nullopt;
        // The position in the table is the byte itself: 'A' is found at 65 and becomes 0x41.
        bytes += static_cast<char>(found - codePoints.begin());
    }
    return bytes;
}

} // namespace tarnvik::ui
