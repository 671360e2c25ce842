#pragma once

#include "archive/Archive.h"

#include <QList>
#include <QString>
#include <QUrl>
#include <functional>
#include <memory>
#include <vector>

class QAbstractItemView;
class QTemporaryDir;
class QWidget;

namespace tarnvik::ui {

class DialogProvider;
class EntryListModel;

// The files of rows dragged out of the list, written below a temporary
// folder of the window's. They stay until the window closes: a drop target
// may copy them long after the drag has ended.
class DraggedFiles {
public:
    // The archive and the dialogs must outlive the files. Nothing is
    // written while `mayRead` says no.
    DraggedFiles(const Archive& archive, DialogProvider& dialogs, QWidget& window,
                 std::function<bool()> mayRead);
    ~DraggedFiles();

    // Lets the view's rows be dragged out as these files.
    void dragFrom(QAbstractItemView& view, EntryListModel& model);
    // Writes the nodes out and returns where they are; none when anything
    // short of all of them was written, which cancels the drag.
    QList<QUrl> write(const std::vector<NodeId>& nodes);
    // Where dragged rows are written; empty until the first drag.
    QString folder() const;
    void removeAll();

private:
    QList<QUrl> writeOrThrow(const std::vector<NodeId>& nodes);

    const Archive& archive_;
    DialogProvider& dialogs_;
    QWidget& window_;
    std::function<bool()> mayRead_;
    std::unique_ptr<QTemporaryDir> folder_;
    int drags_ = 0;
};

} // namespace tarnvik::ui
