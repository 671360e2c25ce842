#pragma once

#include "archive/EntryTree.h"

#include <QAbstractTableModel>
#include <QList>
#include <QUrl>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

namespace tarnvik::ui {

class ComparedEntries;
class ReplacedEntries;

// The orders the list sorts by; the values are the tags of the View menu's
// sort items.
enum class EntrySortOrder { ByName = 1, BySize = 2, ByOffset = 3 };

// Unsigned comparisons of two rows' locations, a folder (no location)
// counting as 0: the sign of item1 - item2, times `factor`.
std::int32_t CompareBySize(const TEntryLocation* item1, const TEntryLocation* item2,
                           std::int32_t factor);
std::int32_t CompareByOffset(const TEntryLocation* item1, const TEntryLocation* item2,
                             std::int32_t factor);

// The children of one node as rows "Name", "Size", "Offset", or the entries a
// find turned up, from anywhere in the tree, with their "Path" as a fourth
// column. A row is the entry's NodeId: its text and location are read from
// the tree itself, never copied. Sorting reorders the rows that are there.
// While a comparison is shown, a last column "Change" tells each row's
// change, and after a folder's children come the files only the other
// archive holds there: rows of no node, which cannot be selected.
class EntryListModel : public QAbstractTableModel {
    Q_OBJECT

public:
    enum Column { NameColumn, SizeColumn, OffsetColumn, PathColumn };

    // The tree must outlive the model, and the list must be cleared before
    // the tree's content is replaced.
    EntryListModel(const EntryTree& tree, const ReplacedEntries& replaced,
                   const ComparedEntries& compared, QObject* parent = nullptr);

    // Writes the dragged nodes out as files and returns where they are; no
    // addresses cancel the drag.
    using DragFiles = std::function<QList<QUrl>(const std::vector<NodeId>& nodes)>;
    void setDragFiles(DragFiles dragFiles) { dragFiles_ = std::move(dragFiles); }

    void showChildren(NodeId parent);
    void showFound(std::span<const NodeId> nodes);
    bool showsFound() const { return showsFound_; }
    void clear();
    // The rows of replaced entries carry an emblem and tell assistive
    // technology "replaced".
    void replacedChanged();
    // Bracket a comparison shown or ended, whose rows and columns follow
    // it. With `onlyChanges` a folder's rows are those that changed or hold
    // changes.
    void beginComparedChange();
    void endComparedChange(bool onlyChanges);
    // The "Change" column, or -1 while no comparison is shown.
    int changeColumn() const;
    void sortRows(EntrySortOrder order);

    // NoNode for a file only the other archive holds.
    NodeId node(int row) const {
        return isOther(row) ? NoNode : rows_[static_cast<std::size_t>(row)];
    }
    bool isOther(int row) const { return static_cast<std::size_t>(row) >= rows_.size(); }
    TEntryKind kind(int row) const { return isOther(row) ? ekFile : tree_.kind(node(row)); }
    const TEntryLocation* location(int row) const {
        return isOther(row) ? nullptr : tree_.location(node(row));
    }
    QString caption(int row) const;

    // What fitting the columns to their texts needs to measure, found
    // without converting any text: the rows with the longest names and, in a
    // find, paths (at most `count` each), and the largest size of a file row.
    struct WidestRows {
        std::vector<int> names;
        std::vector<int> paths;
        std::optional<std::uint32_t> largestSize;
    };
    WidestRows widestRows(std::size_t count) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QStringList mimeTypes() const override;
    // The rows' files as text/uri-list, in list order.
    QMimeData* mimeData(const QModelIndexList& indexes) const override;
    Qt::DropActions supportedDragActions() const override { return Qt::CopyAction; }

private:
    void fillFolder();
    QVariant changeData(int row, int role) const;
    std::vector<std::uint32_t> sortedPermutation(EntrySortOrder order) const;
    void applyPermutation(const std::vector<std::uint32_t>& permutation);

    const EntryTree& tree_;
    std::vector<NodeId> rows_;
    // The files only the other archive holds, after the rows of nodes.
    std::vector<std::uint32_t> others_;
    NodeId folder_ = NoNode;
    DragFiles dragFiles_;
    const ReplacedEntries& replaced_;
    const ComparedEntries& compared_;
    bool showsFound_ = false;
    bool onlyChanges_ = false;
};

} // namespace tarnvik::ui
