/*
 * Presents the entry tree to Qt's views with the root as the single top-level row. Each index
 * carries its NodeId, and index(), parent() and data() ask the tree, the replaced entries and the
 * comparison afresh on every call. As the model keeps no copy of these, a change in them reaches
 * the views only through the signals sent by replacedChanged(), comparedChanged() and the
 * beginReplace() and endReplace() pair.
 */
#include "EntryTreeModel.h"

#include "ComparedEntries.h"
#include "EntryPictures.h"
#include "EntryText.h"
#include "ReplacedEntries.h"

#include <QFont>

namespace tarnvik::ui {

EntryTreeModel::EntryTreeModel(const EntryTree& tree, const ReplacedEntries& replaced,
                               const ComparedEntries& compared, QObject* parent)
    : QAbstractItemModel(parent), tree_(tree), replaced_(replaced), compared_(compared) {}

void EntryTreeModel::replacedChanged(const std::vector<NodeId>& nodes) {
    for (const NodeId id : nodes) {
        const QModelIndex changed = indexOf(id);
        // No roles are named, which tells views that all may have changed, so picture and
        // description are both read again.
        emit dataChanged(changed, changed);
    }
}

void EntryTreeModel::comparedChanged() {
    // No row moves here, so the persistent indexes need no updating between the two signals.
    emit layoutAboutToBeChanged();
    emit layoutChanged();
}

void EntryTreeModel::beginReplace() {
    // Indexes taken before the reset hold NodeIds of the old content and must not be used after
    // it.
    beginResetModel();
}

void EntryTreeModel::endReplace() {
    endResetModel();
}

NodeId EntryTreeModel::node(const QModelIndex& index) const {
    return index.isValid() ? static_cast<NodeId>(index.internalId()) : NoNode;
}

QModelIndex EntryTreeModel::indexOf(NodeId node) const {
    // The root is row 0 of the invisible top level and is no node's child, so its row is not asked
    // of the tree.
    if (node == tree_.root())
        return rootIndex();
    return createIndex(static_cast<int>(tree_.row(node)), 0, static_cast<quintptr>(node));
}

QModelIndex EntryTreeModel::rootIndex() const {
    return index(0, 0);
}

QModelIndex EntryTreeModel::index(int row, int column, const QModelIndex& parent) const {
    // hasIndex() checks against rowCount() and columnCount(), so the tree is never asked for a
    // child out of range, and an empty tree yields an invalid index even for the root.
    if (!hasIndex(row, column, parent))
        return {};
    const NodeId id = parent.isValid() ? tree_.child(node(parent), static_cast<std::uint32_t>(row))
                                       : tree_.root();
    return createIndex(row, column, static_cast<quintptr>(id));
}

QModelIndex EntryTreeModel::parent(const QModelIndex& child) const {
    if (!child.isValid())
        return {};
    const NodeId up = tree_.parent(node(child));
    // Only the root has no node above it; the invalid index marks it as top-level.
    if (up == NoNode)
        return {};
    return createIndex(static_cast<int>(tree_.row(up)), 0, static_cast<quintptr>(up));
}

int EntryTreeModel::rowCount(const QModelIndex& parent) const {
    if (!parent.isValid())
        return tree_.empty() ? 0 : 1;
    // By Qt's convention only column 0 has children.
    if (parent.column() != 0)
        return 0;
    return static_cast<int>(tree_.childCount(node(parent)));
}

int EntryTreeModel::columnCount(const QModelIndex&) const {
    return 1;
}

QVariant EntryTreeModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid())
        return {};
    const NodeId id = node(index);
    switch (role) {
    case Qt::DisplayRole:
        return displayName(tree_.text(id));
    case Qt::DecorationRole:
        return replaced_.contains(id) ? replacedPicture() : entryPicture(tree_.kind(id));
    case Qt::AccessibleDescriptionRole:
        // Being replaced comes first: such a node is described as replaced even while a comparison
        // is shown.
        if (replaced_.contains(id))
            return tr("replaced");
        return compared_.active() ? compared_.describe(id) : QVariant();
    case Qt::BackgroundRole:
        // An empty value leaves the background to the view's own colours.
        if (compared_.change(id) == EntryChange::None)
            return {};
        return changeColor(compared_.change(id));
    case Qt::FontRole:
        if (!compared_.holdsChanges(id))
            return {};
        {
            QFont bold;
            bold.setBold(true);
            return bold;
        }
    default:
        return {};
    }
}

Qt::ItemFlags EntryTreeModel::flags(const QModelIndex& index) const {
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (tree_.kind(node(index)) == ekFile)
        flags |= Qt::ItemNeverHasChildren;
    return flags;
}

// The tree's header is hidden, but assistive technology still lists its one
// column; it is the names' column, not Qt's default "1".
QVariant EntryTreeModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (section == 0 && orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return tr("Name");
    return {};
}

} // namespace tarnvik::ui
