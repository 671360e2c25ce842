#pragma once

#include "archive/EntryTree.h"

#include <QObject>
#include <QString>
#include <memory>
#include <optional>

class QAction;
class QLabel;
class QMenu;

namespace tarnvik::ui {

class BackgroundJob;
class ComparedEntries;
class DialogProvider;
class PropertiesDialog;
class StatusPanels;
class TFormMain;

// File > Compare With...: the open archive compared with another file read
// as an archive of the same kind, as `tarnvik-cli diff` compares them. The
// comparison runs beside the window, which stays usable, with progress and
// Cancel; then the tree and the list show each entry's change, View > Only
// Changes hides the rest, and the status bar counts each kind. Opening
// another archive ends it; a replacement makes it again.
class CompareCommand : public QObject {
    Q_OBJECT

public:
    // The items go in `fileMenu` before `fileEnd`, and at the end of
    // `viewMenu`. `compared` is what the window's models show.
    CompareCommand(TFormMain& window, DialogProvider& dialogs, ComparedEntries& compared,
                   StatusPanels& status, QMenu& fileMenu, QAction* fileEnd, QMenu& viewMenu);
    ~CompareCommand() override;

    // What a comparison under way or shown was asked with.
    struct Shown {
        QString otherPath;
        bool onlyChanges = false;
    };

    // Asks for the other archive first.
    void chooseOther();
    void compareWith(const QString& path);
    std::optional<Shown> shown() const;
    // The comparison made again with the archive open now, the list kept to
    // the changes once it shows if it was before.
    void compareAgain(const Shown& shown);
    // Stops a comparison under way and takes a shown one away.
    void end();
    bool running() const { return job_ != nullptr; }
    // A changed entry's Properties... show both hashes.
    void describe(PropertiesDialog& dialog, NodeId node) const;

signals:
    // The list's rows or columns changed with the comparison.
    void listChanged();

private:
    void finished(const std::shared_ptr<ComparedEntries>& result, const std::exception_ptr& error,
                  const QString& otherPath);
    void show(ComparedEntries&& result);
    void showOnlyChanges(bool only);
    void setShown(ComparedEntries&& shown);

    TFormMain& window_;
    DialogProvider& dialogs_;
    ComparedEntries& compared_;
    StatusPanels& status_;
    QAction* compare_;
    QAction* onlyChanges_;
    std::unique_ptr<BackgroundJob> job_;
    QString otherPath_;
    bool onlyChangesOnceShown_ = false;
};

} // namespace tarnvik::ui
