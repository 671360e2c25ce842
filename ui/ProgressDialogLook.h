#pragma once

#include <QString>

class QProgressDialog;

namespace tarnvik::ui {

// How every progress dialog of the window looks and answers keys: titled as
// the window; at its final size from the start, fitting `longestLabel` (the
// longest its label will read), so that it neither shows blank nor grows
// and moves Cancel under the mouse; and with no default button, so that
// Enter typed ahead of it cancels nothing. Escape and a click on Cancel
// still cancel. Called once the dialog has its label and Cancel button.
void setProgressDialogLook(QProgressDialog& dialog, const QString& longestLabel);

} // namespace tarnvik::ui
