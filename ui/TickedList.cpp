/*
 * Keeps one tick per line and a running count of the ticked ones. Views read through data() and
 * write through setData(), while tickAll() sets every row at once. Both writers update ticks and
 * count before they emit, so a slot finds the two in agreement.
 */
#include "TickedList.h"

#include <algorithm>

namespace tarnvik::ui {

TickedList::TickedList(QStringList lines, QObject* parent)
    : QAbstractListModel(parent), lines_(std::move(lines)),
      ticked_(static_cast<std::size_t>(lines_.size()), true), tickedCount_(ticked_.size()) {}

void TickedList::tickAll(bool ticked) {
    std::fill(ticked_.begin(), ticked_.end(), ticked);
    tickedCount_ = ticked ? ticked_.size() : 0;
    if (!lines_.isEmpty())
        emit dataChanged(index(0), index(rowCount() - 1), {Qt::CheckStateRole});
    emit tickedChanged();
}

int TickedList::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(lines_.size());
}

QVariant TickedList::data(const QModelIndex& index, int role) const {
    if (!index.isValid())
        return {};
    if (role == Qt::DisplayRole)
        return lines_[index.row()];
    if (role == Qt::CheckStateRole)
        return ticked_[static_cast<std::size_t>(index.row())] ? Qt::Checked : Qt::Unchecked;
    return {};
}

bool TickedList::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || role != Qt::CheckStateRole)
        return false;
    // Qt::Checked is 2, so a partial tick, 1, counts as unticked.
    const bool ticked = value.toInt() == Qt::Checked;
    auto row = ticked_.begin() + index.row();
    // An unchanged tick must stop here, or the count would drift: with three of three ticked,
    // ticking one again would make four.
    if (*row == ticked)
        return true;
    *row = ticked;
    ticked ? ++tickedCount_ : --tickedCount_;
    emit dataChanged(index, index, {Qt::CheckStateRole});
    emit tickedChanged();
    return true;
}

Qt::ItemFlags TickedList::flags(const QModelIndex& index) const {
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable |
           Qt::ItemNeverHasChildren;
}

} // namespace tarnvik::ui
