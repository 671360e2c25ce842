#include "ListColumnFit.h"

#include "EntryListModel.h"

#include <QFontMetricsF>
#include <QHeaderView>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTableView>
#include <algorithm>

namespace tarnvik::ui {

namespace {

// Qt's own fit measured up to 1,000 rows a column, which cost some 18 ms;
// this many rows a column are measured here, besides those on screen.
constexpr std::size_t LongestRowsMeasured = 32;
constexpr int OffsetDigits = 8;

// `digits` times the character of `characters` that is widest in `font`: no
// number of as many digits is wider.
QString widestNumber(const QFont& font, QStringView characters, int digits) {
    const QFontMetricsF metrics(font);
    const auto widest =
        std::max_element(characters.begin(), characters.end(), [&](QChar a, QChar b) {
            return metrics.horizontalAdvance(a) < metrics.horizontalAdvance(b);
        });
    return QString(digits, *widest);
}

int decimalDigits(std::uint32_t number) {
    int digits = 1;
    for (; number >= 10; number /= 10)
        ++digits;
    return digits;
}

// The width a cell of plain text needs, measured as the view's delegate
// measures a cell that shows text alone.
int textCellWidth(const QTableView& view, const QString& text) {
    QStyleOptionViewItem option;
    option.initFrom(&view);
    option.font = view.font();
    option.fontMetrics = QFontMetrics(option.font);
    option.widget = &view;
    option.features = QStyleOptionViewItem::HasDisplay;
    option.text = text;
    option.textElideMode = view.textElideMode();
    return view.style()->sizeFromContents(QStyle::CT_ItemViewItem, &option, QSize(), &view).width();
}

int widestCell(const QTableView& view, int column, const std::vector<int>& rows) {
    int width = 0;
    for (const int row : rows)
        width = std::max(width, view.sizeHintForIndex(view.model()->index(row, column)).width());
    return width;
}

// The rows the view shows now, or would show from the top.
std::vector<int> rowsOnScreen(const QTableView& view) {
    const int rows = view.model()->rowCount();
    const int first = std::max(view.rowAt(0), 0);
    int last = view.rowAt(view.viewport()->height() - 1);
    if (last < 0)
        last = rows - 1;
    std::vector<int> shown;
    for (int row = first; row <= last && row < rows; ++row)
        shown.push_back(row);
    return shown;
}

} // namespace

void fitListColumns(QTableView& view, const EntryListModel& model) {
    const EntryListModel::WidestRows widest = model.widestRows(LongestRowsMeasured);
    const std::vector<int> shown = rowsOnScreen(view);
    const auto withShown = [&](std::vector<int> rows) {
        rows.insert(rows.end(), shown.begin(), shown.end());
        return rows;
    };
    QHeaderView& header = *view.horizontalHeader();
    for (int column = 0; column < model.columnCount(); ++column) {
        int width = header.sectionSizeHint(column);
        if (column == model.changeColumn()) {
            header.resizeSection(column, std::max(width, widestCell(view, column, shown)));
            continue;
        }
        switch (column) {
        case EntryListModel::NameColumn:
            width = std::max(width, widestCell(view, column, withShown(widest.names)));
            if (model.showsFound())
                width = std::min(
                    width, std::max(header.sectionSizeHint(column), view.viewport()->width() / 2));
            break;
        case EntryListModel::PathColumn:
            width = std::max(width, widestCell(view, column, withShown(widest.paths)));
            break;
        // Without a file row the number columns are empty.
        case EntryListModel::SizeColumn:
            if (widest.largestSize)
                width = std::max(
                    width, textCellWidth(view, widestNumber(view.font(), u"0123456789",
                                                            decimalDigits(*widest.largestSize))));
            break;
        case EntryListModel::OffsetColumn:
            if (widest.largestSize)
                width = std::max(width,
                                 textCellWidth(view, widestNumber(view.font(), u"0123456789ABCDEF",
                                                                  OffsetDigits)));
            break;
        }
        header.resizeSection(column, width);
    }
}

} // namespace tarnvik::ui
