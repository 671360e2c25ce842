#include "FolderRowDrag.h"

#include "EntryListModel.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDrag>
#include <QMimeData>
#include <QMouseEvent>

namespace tarnvik::ui {

FolderRowDrag::FolderRowDrag(QAbstractItemView& view, const EntryListModel& model)
    : QObject(&view), view_(view), model_(model) {
    view_.viewport()->installEventFilter(this);
}

// The view sees the press and the release as always, so a click and a
// double-click on the folder row do what they did; the moves in between are
// the drag's, not a selection swept from the folder row.
bool FolderRowDrag::eventFilter(QObject*, QEvent* event) {
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        const auto* press = static_cast<QMouseEvent*>(event);
        const QModelIndex index = view_.indexAt(press->position().toPoint());
        const bool folder = press->button() == Qt::LeftButton && index.isValid() &&
                            model_.kind(index.row()) == ekFolder;
        pressed_ = folder ? QPersistentModelIndex(index) : QPersistentModelIndex();
        pressedAt_ = press->position().toPoint();
        return false;
    }
    case QEvent::MouseMove: {
        const auto* move = static_cast<QMouseEvent*>(event);
        if (!pressed_.isValid() || !(move->buttons() & Qt::LeftButton))
            return false;
        if ((move->position().toPoint() - pressedAt_).manhattanLength() <
            QApplication::startDragDistance())
            return true;
        QMimeData* data = model_.mimeData({QModelIndex(pressed_)});
        pressed_ = QPersistentModelIndex();
        if (data) {
            // Qt deletes the drag itself, once the target has taken the data
            // it may still ask for after the drop.
            auto* drag = new QDrag(&view_);
            drag->setMimeData(data);
            drag->exec(Qt::CopyAction);
        }
        return true;
    }
    case QEvent::MouseButtonRelease:
        pressed_ = QPersistentModelIndex();
        return false;
    default:
        return false;
    }
}

} // namespace tarnvik::ui
