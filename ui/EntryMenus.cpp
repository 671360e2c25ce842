/*
 * Builds a fresh context menu for each request on the list or the tree and runs it where it was
 * asked for. attach() ties a view's request to listRowMenu() or treeNodeMenu(), whose items call
 * either the window's functions in commands_ or copyPath() and showProperties() here. Each item
 * captures the clicked entry when the menu is built, as a NodeId or a persistent index, so moving
 * the selection afterwards does not change which entry was clicked.
 */
#include "EntryMenus.h"

#include "EntryListModel.h"
#include "EntryText.h"
#include "EntryTreeModel.h"
#include "PropertiesDialog.h"

#include <QAbstractItemView>
#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>

namespace tarnvik::ui {

EntryMenus::EntryMenus(const Archive& archive, const EntryListModel& list,
                       const EntryTreeModel& tree, EntryMenuCommands commands, QWidget& window)
    : QObject(&window), archive_(archive), list_(list), tree_(tree), commands_(std::move(commands)),
      window_(window) {}

void EntryMenus::attachToList(QAbstractItemView& view) {
    attach(view, &EntryMenus::listRowMenu);
}

void EntryMenus::attachToTree(QAbstractItemView& view) {
    attach(view, &EntryMenus::treeNodeMenu);
}

void EntryMenus::attach(QAbstractItemView& view,
                        std::unique_ptr<QMenu> (EntryMenus::*menuAt)(const QModelIndex&)) {
    view.setContextMenuPolicy(Qt::CustomContextMenu);
    // An item view gives this position in its viewport's coordinates, so it goes to indexAt() as
    // it is and is mapped to the screen through the viewport, not the view. A null menu shows
    // nothing; any other is deleted once exec() returns.
    connect(&view, &QWidget::customContextMenuRequested, this, [this, &view, menuAt](QPoint at) {
        if (const std::unique_ptr<QMenu> menu = (this->*menuAt)(view.indexAt(at)))
            menu->exec(view.viewport()->mapToGlobal(at));
    });
}

std::unique_ptr<QMenu> EntryMenus::listRowMenu(const QModelIndex& row) {
    // A row only the other archive holds has node NoNode, so it must be turned away before its id
    // is used to ask the tree for a kind.
    if (!row.isValid() || list_.isOther(row.row()))
        return nullptr;
    auto menu = std::make_unique<QMenu>(&window_);
    const NodeId id = list_.node(row.row());
    if (archive_.tree().kind(id) == ekFolder)
        connect(menu->addAction(tr("&Open")), &QAction::triggered, this,
                [this, index = QPersistentModelIndex(row)] { commands_.openRow(index); });
    else
        addFileItems(*menu, id);
    // rowsFor() runs when the item is triggered and may widen the clicked row to several; the
    // tree's Extract passes just its one node.
    connect(menu->addAction(tr("&Extract...")), &QAction::triggered, this,
            [this, id] { commands_.extract(commands_.rowsFor(id)); });
    menu->addSeparator();
    connect(menu->addAction(tr("Copy &Path")), &QAction::triggered, this,
            [this, id] { copyPath(id); });
    addPropertiesItem(*menu, id);
    return menu;
}

std::unique_ptr<QMenu> EntryMenus::treeNodeMenu(const QModelIndex& node) {
    if (!node.isValid())
        return nullptr;
    auto menu = std::make_unique<QMenu>(&window_);
    const NodeId id = tree_.node(node);
    connect(menu->addAction(tr("&Extract...")), &QAction::triggered, this,
            [this, id] { commands_.extract({id}); });
    // The root has no path in the archive: it is the archive.
    if (id != archive_.tree().root())
        connect(menu->addAction(tr("Copy &Path")), &QAction::triggered, this,
                [this, id] { copyPath(id); });
    connect(menu->addAction(tr("Expand &All")), &QAction::triggered, this,
            [this, index = QPersistentModelIndex(node)] { commands_.expandAll(index); });
    addPropertiesItem(*menu, id);
    return menu;
}

void EntryMenus::addFileItems(QMenu& menu, NodeId file) {
    // This action is shared and belongs to the window: adding it gives the menu no ownership, so
    // it survives the menu's deletion.
    menu.addAction(commands_.saveAs);
    // Properties... has the R.
    connect(menu.addAction(tr("Rep&lace...")), &QAction::triggered, this,
            [this, file] { commands_.replace(file); });
}

void EntryMenus::addPropertiesItem(QMenu& menu, NodeId node) {
    // Folders have no location, and showProperties() dereferences the location, so this test must
    // stay ahead of it.
    if (archive_.tree().kind(node) != ekFile)
        return;
    menu.addSeparator();
    connect(menu.addAction(tr("P&roperties...")), &QAction::triggered, this,
            [this, node] { showProperties(node); });
}

// Not modal: a long hash need not hold up the window, and each dialog keeps
// its own hold on the archive file.
void EntryMenus::showProperties(NodeId node) {
    // mayRead and describe may be left empty, hence the tests; calling an empty std::function
    // throws.
    if (commands_.mayRead && !commands_.mayRead())
        return;
    const EntryTree& tree = archive_.tree();
    auto* dialog = new PropertiesDialog(archive_.sharedFile(), displayName(tree.text(node)),
                                        entryPath(tree, node), *tree.location(node), &window_);
    // Without this, closed dialogs would pile up as children of the window until it is destroyed.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    if (commands_.describe)
        commands_.describe(*dialog, node);
    dialog->show();
}

void EntryMenus::copyPath(NodeId node) {
    QGuiApplication::clipboard()->setText(entryPath(archive_.tree(), node));
}

} // namespace tarnvik::ui
