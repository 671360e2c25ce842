/*
 * Feeds a table view from two lists: rows_ holds nodes of the archive, and others_, shown after
 * them, the files that only the compared archive holds. showChildren(), showFound() and clear()
 * swap the content inside a model reset, while sorting rearranges rows_ alone and moves the
 * persistent indexes along. The number of columns depends on whether a find is shown and whether a
 * comparison is active, so both may change only within a reset. data() answers for the comparison
 * first, then for rows of others_, then for nodes.
 */
#include "EntryListModel.h"

#include "ComparedEntries.h"
#include "EntryPictures.h"
#include "EntryText.h"
#include "PlainText.h"
#include "ReplacedEntries.h"

#include <QCollator>
#include <QCollatorSortKey>
#include <QMimeData>
#include <algorithm>
#include <functional>
#include <numeric>

namespace tarnvik::ui {

namespace {

// Compares instead of subtracting, since an unsigned difference wraps: 1 - 2 would be 4294967295.
// `factor` scales the sign, so 5 against 3 gives 1 with a factor of 1 and -1 with a factor of -1.
std::int32_t compareUnsigned(std::uint32_t a, std::uint32_t b, std::int32_t factor) {
    const std::int32_t sign = b < a ? 1 : (b > a ? -1 : 0);
    return sign * factor;
}

// An entry without a location counts as 0, here and in offsetOf(), so it comes first in ascending
// order, beside the entries whose value really is 0.
std::uint32_t sizeOf(const TEntryLocation* location) {
    return location ? location->Size : 0;
}

std::uint32_t offsetOf(const TEntryLocation* location) {
    return location ? location->Offset : 0;
}

// The `count` rows of greatest length seen, kept in a heap whose top is the
// shortest of them, so that most rows cost one comparison.
class LongestRows {
public:
    explicit LongestRows(std::size_t count) : count_(count) {}

    void offer(std::size_t length, int row) {
        // A row no longer than the top is turned away, so among equals the earlier one stays. With
        // a count of 2 and the lengths 3, 7 and 5, the first two fill the heap, then 5 beats the
        // top 3 and takes its place.
        if (heap_.size() == count_ && length <= heap_.front().first)
            return;
        if (heap_.size() == count_) {
            // pop_heap moves the shortest row to the back, where pop_back can drop it. Each heap
            // call must use the same std::greater, which is what puts the shortest on top.
            std::pop_heap(heap_.begin(), heap_.end(), std::greater<>());
            heap_.pop_back();
        }
        heap_.emplace_back(length, row);
        std::push_heap(heap_.begin(), heap_.end(), std::greater<>());
    }

    // The rows come in heap order, not sorted by length.
    std::vector<int> rows() const {
        std::vector<int> rows;
        for (const auto& [length, row] : heap_)
            rows.push_back(row);
        return rows;
    }

private:
    std::size_t count_;
    std::vector<std::pair<std::size_t, int>> heap_;
};

} // namespace

std::int32_t CompareBySize(const TEntryLocation* item1, const TEntryLocation* item2,
                           std::int32_t factor) {
    return compareUnsigned(sizeOf(item1), sizeOf(item2), factor);
}

std::int32_t CompareByOffset(const TEntryLocation* item1, const TEntryLocation* item2,
                             std::int32_t factor) {
    return compareUnsigned(offsetOf(item1), offsetOf(item2), factor);
}

EntryListModel::EntryListModel(const EntryTree& tree, const ReplacedEntries& replaced,
                               const ComparedEntries& compared, QObject* parent)
    : QAbstractTableModel(parent), tree_(tree), replaced_(replaced), compared_(compared) {}

void EntryListModel::showChildren(NodeId parent) {
    beginResetModel();
    // Both fields must be set before fillFolder() reads the folder and before the reset ends, when
    // views ask for the columns again.
    folder_ = parent;
    showsFound_ = false;
    fillFolder();
    endResetModel();
}

// Emits nothing itself, so callers must have a model reset open.
void EntryListModel::fillFolder() {
    rows_.clear();
    others_.clear();
    if (folder_ == NoNode)
        return;
    // With only changes wanted, an unchanged folder still stays while it holds changes, so that
    // they can be reached through it.
    for (const NodeId child : tree_.children(folder_))
        if (!onlyChanges_ || compared_.change(child) != EntryChange::None ||
            compared_.holdsChanges(child))
            rows_.push_back(child);
    const auto others = compared_.othersIn(folder_);
    others_.assign(others.begin(), others.end());
}

void EntryListModel::showFound(std::span<const NodeId> nodes) {
    beginResetModel();
    // The nodes are copied, so the span need not outlive the call.
    rows_.assign(nodes.begin(), nodes.end());
    others_.clear();
    folder_ = NoNode;
    showsFound_ = true;
    endResetModel();
}

void EntryListModel::clear() {
    beginResetModel();
    rows_.clear();
    others_.clear();
    folder_ = NoNode;
    showsFound_ = false;
    endResetModel();
}

// Opens a reset that endComparedChange() must close. The comparison is to change between the two
// calls, as it decides rows and columns that views must not read halfway.
void EntryListModel::beginComparedChange() {
    beginResetModel();
}

void EntryListModel::endComparedChange(bool onlyChanges) {
    // Without an active comparison the filter is dropped and the folder is listed whole again.
    // Found rows are left alone, as they have no folder to be filled from.
    onlyChanges_ = onlyChanges && compared_.active();
    if (!showsFound_)
        fillFolder();
    endResetModel();
}

// The change column is always the last one: it takes the number of PathColumn in a folder and
// follows it in a find. Code that tells columns apart must therefore test for it before
// PathColumn. The -1 matches no column, so such tests fail by themselves when nothing is compared.
int EntryListModel::changeColumn() const {
    if (!compared_.active())
        return -1;
    return showsFound_ ? PathColumn + 1 : PathColumn;
}

void EntryListModel::replacedChanged() {
    // Without nodes there is nothing that could have been replaced, and in an empty table index(0,
    // 0) would be invalid.
    if (!rows_.empty())
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

QString EntryListModel::caption(int row) const {
    // Rows of others_ are numbered on from the nodes: with 5 nodes, row 7 is others_[2].
    if (isOther(row))
        return compared_.other(others_[static_cast<std::size_t>(row) - rows_.size()]).name;
    return displayName(tree_.text(node(row)));
}

// Every character of a name is one byte, so the longest names are found by
// their byte counts. A path's length is its folder's path length and the
// name's; the rows of a find come in tree order, so consecutive rows mostly
// share their folder and its length is worked out once for all of them.
EntryListModel::WidestRows EntryListModel::widestRows(std::size_t count) const {
    WidestRows widest;
    LongestRows names(count);
    LongestRows paths(count);
    NodeId folder = NoNode;
    std::size_t folderLength = 0;
    for (std::size_t row = 0; row < rows_.size(); ++row) {
        const NodeId id = rows_[row];
        const std::size_t nameLength = tree_.text(id).size();
        names.offer(nameLength, static_cast<int>(row));
        // The largest size stays unset when no row has one to show.
        if (const TEntryLocation* where = tree_.location(id))
            widest.largestSize = std::max(widest.largestSize.value_or(0), where->Size);
        if (!showsFound_)
            continue;
        // Each folder below the root adds its name and one separator. For a/b/x.txt that is 2 for
        // b and 2 for a, and with the 5 of the name the path is 9 long.
        if (tree_.parent(id) != folder) {
            folder = tree_.parent(id);
            folderLength = 0;
            for (NodeId above = folder; above != NoNode && above != tree_.root();
                 above = tree_.parent(above))
                folderLength += tree_.text(above).size() + 1;
        }
        paths.offer(folderLength + nameLength, static_cast<int>(row));
    }
    // A find never lists files of the other archive, so these need no path length.
    for (std::size_t other = 0; other < others_.size(); ++other) {
        const auto row = static_cast<int>(rows_.size() + other);
        names.offer(static_cast<std::size_t>(caption(row).size()), row);
        widest.largestSize =
            std::max(widest.largestSize.value_or(0), compared_.other(others_[other]).size);
    }
    widest.names = names.rows();
    widest.paths = paths.rows();
    return widest;
}

void EntryListModel::sortRows(EntrySortOrder order) {
    applyPermutation(sortedPermutation(order));
}

// The old row numbers in their new order.
std::vector<std::uint32_t> EntryListModel::sortedPermutation(EntrySortOrder order) const {
    // Row numbers are sorted instead of nodes, so the keys and locations worked out beforehand can
    // stay in the old order and be looked up by them. The sorts are stable: sorting by name and
    // then by size leaves equal sizes in name order.
    std::vector<std::uint32_t> permutation(rows_.size());
    std::iota(permutation.begin(), permutation.end(), 0U);
    const auto byLocation = [&](auto compare) {
        std::vector<const TEntryLocation*> locations(rows_.size());
        std::transform(rows_.begin(), rows_.end(), locations.begin(),
                       [&](NodeId id) { return tree_.location(id); });
        std::stable_sort(permutation.begin(), permutation.end(), [&](auto a, auto b) {
            return compare(locations[a], locations[b], 1) < 0;
        });
    };
    switch (order) {
    case EntrySortOrder::ByName: {
        // Sort keys make each comparison a byte compare; collating the
        // names pair by pair would cost far more.
        QCollator collator;
        collator.setCaseSensitivity(Qt::CaseSensitive);
        std::vector<QCollatorSortKey> keys;
        keys.reserve(rows_.size());
        for (const NodeId id : rows_)
            keys.push_back(collator.sortKey(displayName(tree_.text(id))));
        std::stable_sort(permutation.begin(), permutation.end(),
                         [&](auto a, auto b) { return keys[a].compare(keys[b]) < 0; });
        break;
    }
    case EntrySortOrder::BySize:
        byLocation(CompareBySize);
        break;
    case EntrySortOrder::ByOffset:
        byLocation(CompareByOffset);
        break;
    }
    return permutation;
}

void EntryListModel::applyPermutation(const std::vector<std::uint32_t>& permutation) {
    // Views may save their selection and current row as persistent indexes on this signal, so the
    // list of those is read only after it.
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    std::vector<NodeId> sorted(rows_.size());
    std::vector<int> newRow(rows_.size());
    // newRow is the inverse of the permutation: with 2, 0, 1 the old row 2 comes first, and newRow
    // becomes 1, 2, 0.
    for (std::size_t position = 0; position < permutation.size(); ++position) {
        sorted[position] = rows_[permutation[position]];
        newRow[permutation[position]] = static_cast<int>(position);
    }
    rows_ = std::move(sorted);
    const QModelIndexList before = persistentIndexList();
    QModelIndexList after;
    after.reserve(before.size());
    // The files only the other archive holds stay after the rows sorted.
    for (const QModelIndex& index : before)
        after.push_back(
            isOther(index.row())
                ? index
                : createIndex(newRow[static_cast<std::size_t>(index.row())], index.column()));
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

int EntryListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(rows_.size() + others_.size());
}

int EntryListModel::columnCount(const QModelIndex& parent) const {
    if (parent.isValid())
        return 0;
    // PathColumn is also the number of columns before it, which is the count while no path is
    // shown.
    return (showsFound_ ? PathColumn + 1 : PathColumn) + (compared_.active() ? 1 : 0);
}

// The change in words in its column and for screen readers, and in colour.
QVariant EntryListModel::changeData(int row, int role) const {
    const NodeId id = node(row);
    // A file that only the other archive holds has no node to look up, so its change is fixed.
    const EntryChange change = isOther(row) ? EntryChange::OnlyInOther : compared_.change(id);
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleDescriptionRole:
        return isOther(row) ? changeText(change) : compared_.describe(id);
    case Qt::ToolTipRole:
        return toolTipText(isOther(row) ? changeText(change) : compared_.describe(id));
    case Qt::BackgroundRole:
        return change == EntryChange::None ? QVariant() : QVariant(changeColor(change));
    default:
        return {};
    }
}

QVariant EntryListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid())
        return {};
    const int row = index.row();
    if (compared_.active()) {
        // The background is asked for in every column, so the colour runs across the whole row.
        // Outside the change column a replaced entry keeps its own description for screen readers,
        // given further down.
        if (index.column() == changeColumn() || role == Qt::BackgroundRole)
            return changeData(row, role);
        if (role == Qt::AccessibleDescriptionRole && !replaced_.contains(node(row)))
            return changeData(row, role);
    }
    // Rows of the other archive must be answered in full here, as the code below looks up nodes
    // and locations of this one.
    if (isOther(row)) {
        const ComparedEntries::OtherFile& other =
            compared_.other(others_[static_cast<std::size_t>(row) - rows_.size()]);
        if (role == Qt::DisplayRole && index.column() == NameColumn)
            return other.name;
        if (role == Qt::DisplayRole && index.column() == SizeColumn)
            return sizeText(other.size);
        if (role == Qt::DecorationRole && index.column() == NameColumn)
            return entryPicture(ekFile);
        if (role == Qt::TextAlignmentRole)
            return headerData(index.column(), Qt::Horizontal, role);
        return {};
    }
    const TEntryLocation* const where = location(row);
    switch (role) {
    case Qt::DisplayRole:
        switch (index.column()) {
        case NameColumn:
            return caption(row);
        case SizeColumn:
            // An entry without a location gets an empty cell, not a size of 0.
            return where ? sizeText(where->Size) : QVariant();
        case OffsetColumn:
            return where ? offsetText(where->Offset) : QVariant();
        case PathColumn:
            return entryPath(tree_, node(row));
        }
        return {};
    case Qt::DecorationRole:
        if (index.column() != NameColumn)
            return {};
        return replaced_.contains(node(row)) ? replacedPicture() : entryPicture(kind(row));
    case Qt::AccessibleDescriptionRole:
        return replaced_.contains(node(row)) ? tr("replaced") : QVariant();
    case Qt::TextAlignmentRole:
        // Cells take their alignment from the header, so the two cannot drift apart.
        return headerData(index.column(), Qt::Horizontal, role);
    default:
        return {};
    }
}

QVariant EntryListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal)
        return {};
    const bool change = section == changeColumn();
    if (role == Qt::TextAlignmentRole)
        return static_cast<int>(Qt::AlignVCenter |
                                (section == NameColumn || section == PathColumn || change
                                     ? Qt::AlignLeft
                                     : Qt::AlignRight));
    if (role != Qt::DisplayRole)
        return {};
    if (change)
        return tr("Change");
    switch (section) {
    case NameColumn:
        return tr("Name");
    case SizeColumn:
        return tr("Size");
    case OffsetColumn:
        return tr("Offset");
    case PathColumn:
        return tr("Path");
    }
    return {};
}

// Folder rows are never selectable; only file rows can be saved.
Qt::ItemFlags EntryListModel::flags(const QModelIndex& index) const {
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemNeverHasChildren;
    // Files of the other archive have nothing here to save or drag, so their rows are enabled but
    // not selectable.
    if (kind(index.row()) == ekFile && !isOther(index.row()))
        flags |= Qt::ItemIsSelectable | Qt::ItemIsDragEnabled;
    return flags;
}

QStringList EntryListModel::mimeTypes() const {
    // This must name the format that setUrls() stores in mimeData().
    return {QStringLiteral("text/uri-list")};
}

QMimeData* EntryListModel::mimeData(const QModelIndexList& indexes) const {
    std::vector<int> rows;
    for (const QModelIndex& index : indexes)
        rows.push_back(index.row());
    // The view passes one index for each selected cell, so a row selected across three columns
    // comes three times. Sorting first lets unique() drop the repeats and keeps the files in list
    // order.
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    std::vector<NodeId> nodes;
    for (const int row : rows)
        if (!isOther(row))
            nodes.push_back(node(row));
    // The files are written during this call. An empty answer means that they could not all be
    // written, and the null returned for it keeps the view from starting a drag.
    const QList<QUrl> urls = dragFiles_ && !nodes.empty() ? dragFiles_(nodes) : QList<QUrl>();
    if (urls.isEmpty())
        return nullptr;
    // The caller takes ownership of the data.
    auto* data = new QMimeData;
    data->setUrls(urls);
    return data;
}

} // namespace tarnvik::ui
