#pragma once

#include <array>

class QLabel;
class QListView;
class QSplitter;
class QStackedWidget;
class QStatusBar;
class QTableView;
class QTreeView;
class QWidget;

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
// The two list styles in one place, the details style shown.
QStackedWidget* newPanelRight(QListView& listStyle, QTableView& report);
// The list with the find field above it and the preview below.
QSplitter* newListAndPreview(QWidget& findField, QWidget& panelRight, QWidget& preview);
// The tree beside the list, in a client area `width` wide.
QSplitter* newSplitter(QWidget& tree, QWidget& right, int width);

} // namespace tarnvik::ui
