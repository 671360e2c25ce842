#include "ProgressDialogLook.h"

#include "ErrorBox.h"

#include <QProgressDialog>
#include <QPushButton>

namespace tarnvik::ui {

void setProgressDialogLook(QProgressDialog& dialog, const QString& longestLabel) {
    dialog.setWindowTitle(applicationTitle());
    // A dialog's buttons take Enter once they have the focus unless told
    // otherwise, and Cancel is given the focus.
    for (QPushButton* button : dialog.findChildren<QPushButton*>()) {
        button->setAutoDefault(false);
        button->setDefault(false);
    }
    dialog.ensurePolished();
    const QString shown = dialog.labelText();
    dialog.setLabelText(longestLabel);
    dialog.setFixedSize(dialog.sizeHint());
    dialog.setLabelText(shown);
}

} // namespace tarnvik::ui
