#pragma once

#include <array>

class QLabel;
class QListView;
class QStatusBar;
class QTableView;
class QTreeView;

namespace tarnvik::ui {

class EntryListModel;
class EntryTreeModel;

// The window's views as its layout wants them, each showing its model.
QTreeView* newTreeView(EntryTreeModel& model);
// The details style: a table, not a tree view, as it is a list of rows with
// columns, and assistive technology is told so.
QTableView* newReportView(EntryListModel& model);
QListView* newListStyleView(EntryListModel& model);
// The status bar with its three panels.
QStatusBar* newStatusBar(std::array<QLabel*, 3>& panels);

} // namespace tarnvik::ui
