/*
 * Paints a scrolled part of an entry as hex lines, the vertical scroll bar's value being the
 * number of the top line. Showing, clearing and resizing all end in new scroll ranges, and
 * visibleText turns the bar's position into an offset, reads the bytes and formats them through
 * hexLine. No bytes are kept between calls, so each paint and each update of the accessible
 * description reads the archive again. The archive is held by reference and must outlive the view.
 */
#include "HexView.h"

#include "archive/Archive.h"
#include "archive/Windows1252.h"

#include <QFontDatabase>
#include <QPainter>
#include <QScrollBar>
#include <exception>

namespace tarnvik::ui::preview {

namespace {

constexpr int Margin = 4;

// Line feeds become "." here too, which paintEvent depends on: it splits the text at line feeds to
// find the lines.
QChar shownCharacter(unsigned char byte) {
    const char32_t code = windows1252CodePoint(byte);
    return code < 0x20 || (code >= 0x7F && code < 0xA0) ? QLatin1Char('.')
                                                        : QChar(static_cast<char16_t>(code));
}

} // namespace

QString hexLine(std::uint32_t entryOffset, std::uint64_t archiveOffset, QByteArrayView bytes) {
    QString line = QStringLiteral("%1  %2 ")
                       .arg(entryOffset, 8, 16, QLatin1Char('0'))
                       .arg(archiveOffset, 8, 16, QLatin1Char('0'))
                       .toUpper();
    QString text;
    for (qsizetype i = 0; i < HexBytesPerLine; ++i) {
        if (i == HexBytesPerLine / 2)
            line += QLatin1Char(' ');
        if (i < bytes.size()) {
            const auto byte = static_cast<unsigned char>(bytes[i]);
            line += QStringLiteral(" %1").arg(byte, 2, 16, QLatin1Char('0')).toUpper();
            text += shownCharacter(byte);
        } else {
            // Three spaces stand in for a missing " 41", so the text column of a short last line
            // stays under the others.
            line += QLatin1String("   ");
        }
    }
    return line + QLatin1String("  ") + text;
}

HexView::HexView(const Archive& archive, QWidget* parent)
    : QAbstractScrollArea(parent), archive_(archive) {
    setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    setAccessibleName(tr("Hex"));
    verticalScrollBar()->setSingleStep(1);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this,
            [this] { updateAccessibleText(); });
}

void HexView::showEntry(const TEntryLocation& location) {
    location_ = location;
    hasEntry_ = true;
    verticalScrollBar()->setValue(0);
    updateScrollRange();
    viewport()->update();
}

void HexView::clear() {
    hasEntry_ = false;
    updateScrollRange();
    viewport()->update();
}

int HexView::lineHeight() const {
    return fontMetrics().height();
}

int HexView::visibleLines() const {
    return std::max(1, viewport()->height() / lineHeight());
}

// An entry holds at most 2^32 bytes, 2^28 lines: a scroll bar's int counts them.
void HexView::updateScrollRange() {
    // Rounded up, so a partly filled line counts: 100 bytes make 7 lines. With 5 visible, the bar
    // runs from 0 to 2.
    const auto lines =
        hasEntry_ ? static_cast<int>((std::uint64_t{location_.Size} + HexBytesPerLine - 1) /
                                     HexBytesPerLine)
                  : 0;
    verticalScrollBar()->setRange(0, std::max(0, lines - visibleLines()));
    verticalScrollBar()->setPageStep(visibleLines());
    horizontalScrollBar()->setRange(
        0, std::max(0, fontMetrics().horizontalAdvance(hexLine(0, 0, QByteArray(16, ' '))) +
                           2 * Margin - viewport()->width()));
    horizontalScrollBar()->setPageStep(viewport()->width());
    updateAccessibleText();
}

void HexView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    updateScrollRange();
}

QString HexView::visibleText() const {
    if (!hasEntry_)
        return {};
    if (location_.Size == 0)
        return tr("(empty)");
    const std::uint32_t first =
        static_cast<std::uint32_t>(verticalScrollBar()->value()) * HexBytesPerLine;
    // One line more than fits whole is read, for the one cut off at the bottom edge. The
    // subtraction cannot wrap, since the scroll range keeps the top line inside the entry. With
    // 100 bytes, 5 visible lines and the bar at 2, first is 32 and count is min(96, 68) = 68, the
    // last line holding 4 bytes.
    const std::size_t count = std::min<std::uint64_t>(
        static_cast<std::uint64_t>(visibleLines() + 1) * HexBytesPerLine, location_.Size - first);
    QByteArray bytes(static_cast<qsizetype>(count), Qt::Uninitialized);
    try {
        archive_.readEntry(location_, first, count, bytes.data());
    } catch (const std::exception& error) {
        return QString::fromLocal8Bit(error.what());
    }
    QStringList lines;
    for (qsizetype at = 0; at < bytes.size(); at += HexBytesPerLine)
        lines.push_back(hexLine(first + static_cast<std::uint32_t>(at),
                                std::uint64_t{location_.Offset} + first + at,
                                QByteArrayView(bytes).sliced(at).first(
                                    std::min<qsizetype>(HexBytesPerLine, bytes.size() - at))));
    return lines.join(QLatin1Char('\n'));
}

void HexView::updateAccessibleText() {
    setAccessibleDescription(visibleText());
}

void HexView::paintEvent(QPaintEvent*) {
    QPainter painter(viewport());
    painter.fillRect(viewport()->rect(), palette().base());
    painter.setPen(palette().text().color());
    const QStringList lines = visibleText().split(QLatin1Char('\n'));
    const int x = Margin - horizontalScrollBar()->value();
    for (int i = 0; i < lines.size(); ++i)
        painter.drawText(x, i * lineHeight() + fontMetrics().ascent(), lines[i]);
}

} // namespace tarnvik::ui::preview
