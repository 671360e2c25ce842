#pragma once

class QTableView;

namespace tarnvik::ui {

class EntryListModel;

// Makes each column of the list as wide as its widest text or its header,
// whichever is wider. Measuring text is what costs, so not every row is
// measured: a name or path column is measured on the rows on screen and those
// with the longest texts, and a number column's width follows from the
// font's widest digit and the most digits a row has. Beside a path column the
// name column takes at most half the view, so that the path stays in view
// whatever name a find turns up.
void fitListColumns(QTableView& view, const EntryListModel& model);

} // namespace tarnvik::ui
