/*
 * Strips the selecting flags when an unselectable row becomes current.
 */
#include "FileRowSelectionModel.h"

namespace tarnvik::ui {

void FileRowSelectionModel::setCurrentIndex(const QModelIndex& index,
                                            QItemSelectionModel::SelectionFlags command) {
    // ClearAndSelect with Rows leaves Clear; Toggle leaves NoUpdate.
    if (index.isValid() && !(index.flags() & Qt::ItemIsSelectable))
        command &= QItemSelectionModel::Clear;
    QItemSelectionModel::setCurrentIndex(index, command);
}

} // namespace tarnvik::ui
