#pragma once

#include <QObject>

class QAction;
class QMenu;

namespace tarnvik::ui {

class DialogProvider;
class TFormMain;

// File > Replace from Folder...: puts back the files of a folder laid out as
// Extract... of the root writes it. The folder is compared with the archive
// beside the window, with progress and Cancel; then one dialog shows the
// entries to replace, those left alone and the files not added, and asks
// where to write (in place with a backup, or a copy). The write runs beside
// the window with progress and Cancel, which leaves everything as it was;
// the window then shows the written archive.
class ReplaceFromFolder : public QObject {
    Q_OBJECT

public:
    // Adds its item to `fileMenu`, disabled: the window enables it while an
    // archive is open.
    ReplaceFromFolder(TFormMain& window, DialogProvider& dialogs, QMenu& fileMenu);

    QAction* action() const { return action_; }

public slots:
    void run();

private:
    void replace();

    TFormMain& window_;
    DialogProvider& dialogs_;
    QAction* action_;
};

} // namespace tarnvik::ui
