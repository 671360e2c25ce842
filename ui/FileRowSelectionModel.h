#pragma once

#include <QItemSelectionModel>

namespace tarnvik::ui {

// A selection model under which rows that cannot be selected can still have
// the keyboard focus (be the current row). The list's folder rows are such
// rows: the keyboard reaches them, so that Enter can open a folder and a
// screen reader reads it, but moving onto one selects nothing; a plain move
// clears the selection, as a click outside the selected rows does.
class FileRowSelectionModel : public QItemSelectionModel {
    Q_OBJECT

public:
    using QItemSelectionModel::QItemSelectionModel;

    void setCurrentIndex(const QModelIndex& index,
                         QItemSelectionModel::SelectionFlags command) override;
};

} // namespace tarnvik::ui
