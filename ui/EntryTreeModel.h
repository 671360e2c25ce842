#pragma once

#include "archive/EntryTree.h"

#include <QAbstractItemModel>
#include <vector>

namespace tarnvik::ui {

class ComparedEntries;
class ReplacedEntries;

// The entry tree as a one-column Qt model. An index's internal id is its
// NodeId, so parent() and row() are look-ups, not searches.
class EntryTreeModel : public QAbstractItemModel {
    Q_OBJECT

public:
    // The tree must outlive the model. Whoever replaces the tree's content
    // brackets that with beginReplace() and endReplace().
    EntryTreeModel(const EntryTree& tree, const ReplacedEntries& replaced,
                   const ComparedEntries& compared, QObject* parent = nullptr);

    void beginReplace();
    void endReplace();

    // The nodes of replaced files carry an emblem and tell assistive
    // technology "replaced": these, marked or unmarked.
    void replacedChanged(const std::vector<NodeId>& nodes);
    // While a comparison is shown, folders that hold changes are in bold
    // and files are coloured by their change, each told in words to
    // assistive technology too. Told once for the whole tree, which may
    // hold a million marks: the views ask again for what they show.
    void comparedChanged();

    NodeId node(const QModelIndex& index) const;
    QModelIndex rootIndex() const;
    QModelIndex indexOf(NodeId node) const;

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

private:
    const EntryTree& tree_;
    const ReplacedEntries& replaced_;
    const ComparedEntries& compared_;
};

} // namespace tarnvik::ui
