#pragma once

#include "archive/Archive.h"

#include <QObject>
#include <QPersistentModelIndex>
#include <functional>
#include <memory>
#include <vector>

class QAbstractItemView;
class QAction;
class QMenu;
class QWidget;

namespace tarnvik::ui {

class EntryListModel;
class PropertiesDialog;
class EntryTreeModel;

// What the menus' items do that is the window's own work.
struct EntryMenuCommands {
    QAction* saveAs = nullptr;
    std::function<void(const QPersistentModelIndex& row)> openRow;
    // The rows the menu stands for, given the one it was opened on.
    std::function<std::vector<NodeId>(NodeId clicked)> rowsFor;
    std::function<void(const std::vector<NodeId>& nodes)> extract;
    std::function<void(const QPersistentModelIndex& node)> expandAll;
    std::function<void(NodeId entry)> replace;
    // Adds what the window knows of the entry to its Properties...
    std::function<void(PropertiesDialog& dialog, NodeId node)> describe;
    // Whether the archive may be read now; Properties... reads it.
    std::function<bool()> mayRead;
};

// The context menus of the list's rows and the tree's nodes, shown where
// they are right-clicked (or the menu key pressed). Copy Path and
// Properties... are their own; the rest is the window's.
class EntryMenus : public QObject {
    Q_OBJECT

public:
    // The archive and the models must outlive the menus.
    EntryMenus(const Archive& archive, const EntryListModel& list, const EntryTreeModel& tree,
               EntryMenuCommands commands, QWidget& window);

    void attachToList(QAbstractItemView& view);
    void attachToTree(QAbstractItemView& view);

    // The menus as a right-click shows them, none off the rows; the caller
    // owns them.
    std::unique_ptr<QMenu> listRowMenu(const QModelIndex& row);
    std::unique_ptr<QMenu> treeNodeMenu(const QModelIndex& node);

private:
    void attach(QAbstractItemView& view,
                std::unique_ptr<QMenu> (EntryMenus::*menuAt)(const QModelIndex&));
    void addFileItems(QMenu& menu, NodeId file);
    void addPropertiesItem(QMenu& menu, NodeId node);
    void showProperties(NodeId node);
    void copyPath(NodeId node);

    const Archive& archive_;
    const EntryListModel& list_;
    const EntryTreeModel& tree_;
    EntryMenuCommands commands_;
    QWidget& window_;
};

} // namespace tarnvik::ui
