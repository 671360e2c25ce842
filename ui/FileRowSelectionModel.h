#pragma once

#include <QItemSelectionModel>

namespace tarnvik::ui {

// A selection model that never lets the current row (the focus) move to a row
// that cannot be selected. The list's folder rows are such rows, so they get
// neither selection nor focus: the keyboard stops at them, and a click on one
// only clears the selection, as any click outside the selected rows does.
class FileRowSelectionModel : public QItemSelectionModel {
    Q_OBJECT

public:
    using QItemSelectionModel::QItemSelectionModel;

    void setCurrentIndex(const QModelIndex& index,
                         QItemSelectionModel::SelectionFlags command) override;
};

} // namespace tarnvik::ui
