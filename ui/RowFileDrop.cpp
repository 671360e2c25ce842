#include "RowFileDrop.h"

#include "DroppedFile.h"
#include "EntryListModel.h"

#include <QAbstractItemView>
#include <QDropEvent>

namespace tarnvik::ui {

RowFileDrop::RowFileDrop(QAbstractItemView& view, const EntryListModel& model, OnRow onRow,
                         Elsewhere elsewhere)
    : QObject(&view), view_(view), model_(model), onRow_(std::move(onRow)),
      elsewhere_(std::move(elsewhere)) {
    view.viewport()->setAcceptDrops(true);
    view.viewport()->installEventFilter(this);
}

NodeId RowFileDrop::fileRowAt(const QDropEvent& event) const {
    const QModelIndex row = view_.indexAt(event.position().toPoint());
    if (!row.isValid() || model_.kind(row.row()) != ekFile)
        return NoNode;
    return model_.node(row.row());
}

// The view's own handling, which would take the drop as a move of its rows,
// never sees these events.
bool RowFileDrop::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto& drag = *static_cast<QDropEvent*>(event);
        if (!droppedFile(drag))
            return false;
        drag.acceptProposedAction();
        return true;
    }
    case QEvent::Drop: {
        auto& drop = *static_cast<QDropEvent*>(event);
        const std::optional<QString> file = droppedFile(drop);
        if (!file)
            return false;
        drop.acceptProposedAction();
        // Done once the drop is over, so that the program the file came from
        // is not kept waiting by a question or a message.
        QMetaObject::invokeMethod(
            this,
            [this, entry = fileRowAt(drop), file = *file] {
                if (entry != NoNode)
                    onRow_(entry, file);
                else
                    elsewhere_(file);
            },
            Qt::QueuedConnection);
        return true;
    }
    default:
        return QObject::eventFilter(watched, event);
    }
}

} // namespace tarnvik::ui
