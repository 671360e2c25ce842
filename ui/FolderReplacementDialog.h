#pragma once

#include <QDialog>
#include <QStringList>
#include <vector>

class QRadioButton;

namespace tarnvik::ui {

class TickedList;

// What putting a folder back would do, as lists the user reads before
// anything is written.
struct FolderReplacementPreview {
    QStringList replaced;     // entries whose file differs, by path
    QStringList same;         // entries whose file holds their bytes
    QStringList withoutEntry; // files no entry is written as
    quint64 withoutFile = 0;  // entries with no file in the folder
};

// The one confirmation of Replace from Folder: the entries to replace, each
// with a box to tick, those left alone and the files not added, each list
// with its count, and where the new archive goes: in place, keeping the old
// one as the backup named (the default), or into a copy chosen next.
class FolderReplacementDialog : public QDialog {
    Q_OBJECT

public:
    FolderReplacementDialog(const FolderReplacementPreview& preview, const QString& backupPath,
                            QWidget* parent = nullptr);

    // Whether each entry of `preview.replaced` is to be replaced.
    const std::vector<bool>& ticked() const;
    bool inPlace() const;

private:
    TickedList* toReplace_ = nullptr;
    QRadioButton* inPlace_ = nullptr;
};

} // namespace tarnvik::ui
