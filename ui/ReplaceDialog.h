#pragma once

#include "DialogProvider.h"

#include <QDialog>

class QRadioButton;

namespace tarnvik::ui {

// "Replace NAME in ARCHIVE with FILE?", with where to write the archive:
// in place, keeping a backup it names (the default), or into a copy.
class ReplaceDialog : public QDialog {
    Q_OBJECT

public:
    ReplaceDialog(const ReplaceQuestion& question, QWidget* parent = nullptr);

    bool inPlace() const;

private:
    QRadioButton* inPlace_;
    QRadioButton* copy_;
};

} // namespace tarnvik::ui
