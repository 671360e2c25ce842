#pragma once

#include "archive/EntryTree.h"

#include <QObject>
#include <QString>
#include <functional>

class QAbstractItemView;
class QDropEvent;

namespace tarnvik::ui {

class EntryListModel;

// One local file dragged from another program onto the list: dropped on a
// file row, it is to replace the row's entry; anywhere else, it is opened as
// an archive, as on the rest of the window. Watches the view's viewport,
// and lives as long as the view.
class RowFileDrop : public QObject {
public:
    using OnRow = std::function<void(NodeId entry, const QString& file)>;
    using Elsewhere = std::function<void(const QString& file)>;

    RowFileDrop(QAbstractItemView& view, const EntryListModel& model, OnRow onRow,
                Elsewhere elsewhere);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    NodeId fileRowAt(const QDropEvent& event) const;

    QAbstractItemView& view_;
    const EntryListModel& model_;
    OnRow onRow_;
    Elsewhere elsewhere_;
};

} // namespace tarnvik::ui
