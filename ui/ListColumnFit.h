#pragma once

class QTableView;

namespace tarnvik::ui {

class EntryListModel;

// How the fit treats the widths the columns have.
enum class ColumnFit { Anew, GrowOnly };

// Makes each column of the list as wide as its widest text or its header,
// whichever is wider. Measuring text is what costs, so not every row is
// measured: a name or path column is measured on the rows on screen and those
// with the longest texts, and a number column's width follows from the
// font's widest digit and the most digits a row has.
void fitListColumns(QTableView& view, const EntryListModel& model, ColumnFit fit);

} // namespace tarnvik::ui
