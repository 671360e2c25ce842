#pragma once

#include "archive/EntryTree.h"

#include <QObject>
#include <QString>
#include <exception>

class QAbstractItemView;

namespace tarnvik::ui {

class DialogProvider;
struct ReplaceQuestion;
class TFormMain;

// Replace...: an entry of the open archive gets the bytes of a file, chosen
// in a dialog or dropped on the entry's row. The user confirms and chooses
// where to write (in place with a backup, or into a copy); the library
// writes beside the window, and Cancel leaves the archive as it was. The
// window then shows the written archive where the user was, with the
// replaced entries marked.
class ReplaceCommand : public QObject {
    Q_OBJECT

public:
    ReplaceCommand(TFormMain& window, DialogProvider& dialogs);

    // Asks for the file first.
    void replace(NodeId entry);
    void replaceWith(NodeId entry, const QString& file);
    // A file dropped on a file row of the view replaces that entry.
    void acceptDropsOn(QAbstractItemView& view);

private:
    void replaceOnce(NodeId entry, const QString& file);
    void showFailure(const ReplaceQuestion& question, const std::exception_ptr& error);

    TFormMain& window_;
    DialogProvider& dialogs_;
    bool busy_ = false;
};

} // namespace tarnvik::ui
