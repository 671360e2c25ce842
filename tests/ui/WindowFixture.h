#pragma once

#include "FakeDialogs.h"
#include "UnitMain.h"

#include <QModelIndex>
#include <QStringList>
#include <filesystem>
#include <string>

namespace tarnvik::ui::test {

// The main window with scripted dialogs, shown (offscreen) and past its logo
// screen, with helpers that drive it as the user would.
class WindowFixture {
public:
    WindowFixture();

    // File > Open... choosing `file` with the filter index left at `filterIndex`.
    void open(const std::filesystem::path& file, int filterIndex);
    // Selects the tree node reached by these names from the root (the root
    // itself for none).
    void selectNode(const QStringList& names = {});
    QModelIndex nodeIndex(const QStringList& names) const;
    // The list's rows as "name size offset", empty fields for folders.
    QStringList listRows() const;
    QStringList listColumn(int column) const;
    // Selects exactly these rows, as Ctrl-clicks in the report view would.
    void ctrlClickRows(const QList<int>& rows);
    void clickRow(int row, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    QList<int> selectedRows() const;

    FakeDialogs dialogs;
    TFormMain form{dialogs};
};

// Writes `bytes` as a file named `name` in `folder` and returns its path.
std::filesystem::path archiveFile(const std::filesystem::path& folder, const std::string& name,
                                  const std::string& bytes);

} // namespace tarnvik::ui::test
