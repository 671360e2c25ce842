#pragma once

#include <QObject>
#include <QPersistentModelIndex>
#include <QPoint>

class QAbstractItemView;

namespace tarnvik::ui {

class EntryListModel;

// Lets a folder row of the list be dragged out, although it can never be
// selected: pressed and moved, it starts a drag of that folder alone, which
// arrives with everything below it. Selected file rows are dragged by the
// view itself. Watches the view's viewport, and lives as long as the view.
class FolderRowDrag : public QObject {
public:
    FolderRowDrag(QAbstractItemView& view, const EntryListModel& model);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QAbstractItemView& view_;
    const EntryListModel& model_;
    QPersistentModelIndex pressed_;
    QPoint pressedAt_;
};

} // namespace tarnvik::ui
