/*
 * Drives a real main window from tests through its own handlers, views and selection models, and
 * reads the results back from the list and tree models. A dialog's answer has to be queued before
 * the handler that asks for it runs, as open() does. Tree nodes are looked up name by name from
 * the model's root, and list rows are read in the order the model gives them.
 */
#include "WindowFixture.h"

#include "EntryListModel.h"
#include "EntryTreeModel.h"
#include "QtPath.h"
#include "fixture/TempDir.h"

#include <QItemSelectionModel>
#include <QTableView>
#include <QTest>
#include <QTreeView>
#include <algorithm>

namespace tarnvik::ui::test {

WindowFixture::WindowFixture() {
    form.show();
    form.FormClick();
}

void WindowFixture::open(const std::filesystem::path& file, int filterIndex) {
    dialogs.openAnswers.push_back(FakeDialogs::OpenAnswer{qPath(file), filterIndex});
    form.miOpen1Click();
}

QModelIndex WindowFixture::nodeIndex(const QStringList& names) const {
    const EntryTreeModel& model = *form.treeModel();
    QModelIndex index = model.rootIndex();
    for (const QString& name : names) {
        // A node without children gives an invalid start index, and match() then searches the top
        // level of the model. The parent check below rejects a hit found there, so a path that
        // runs past a leaf yields an invalid index.
        const QModelIndexList found = model.match(model.index(0, 0, index), Qt::DisplayRole, name,
                                                  1, Qt::MatchExactly | Qt::MatchCaseSensitive);
        if (found.isEmpty() || found.front().parent() != index)
            return {};
        index = found.front();
    }
    return index;
}

void WindowFixture::selectNode(const QStringList& names) {
    const QModelIndex index = nodeIndex(names);
    // A failed check records the failure and returns from this helper only; the calling test goes
    // on.
    QVERIFY2(index.isValid(), qPrintable(names.join(QLatin1Char('/'))));
    form.treeView()->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
}

QStringList WindowFixture::listColumn(int column) const {
    const EntryListModel& model = *form.listModel();
    QStringList values;
    for (int row = 0; row < model.rowCount(); ++row)
        values.push_back(model.index(row, column).data().toString());
    return values;
}

QStringList WindowFixture::listRows() const {
    const QStringList names = listColumn(EntryListModel::NameColumn);
    const QStringList sizes = listColumn(EntryListModel::SizeColumn);
    const QStringList offsets = listColumn(EntryListModel::OffsetColumn);
    QStringList rows;
    // A folder "a" becomes "a" followed by two spaces, since its empty size and offset are still
    // joined.
    for (qsizetype row = 0; row < names.size(); ++row)
        rows.push_back(QStringList{names[row], sizes[row], offsets[row]}.join(QLatin1Char(' ')));
    return rows;
}

void WindowFixture::clickRow(int row, Qt::KeyboardModifiers modifiers) {
    QTableView* view = form.reportView();
    const QRect rect = view->visualRect(form.listModel()->index(row, 0));
    QVERIFY2(rect.isValid(), "row not on screen");
    // visualRect() answers in viewport coordinates, so the click has to go to the viewport and not
    // to the view around it.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, modifiers, rect.center());
}

void WindowFixture::ctrlClickRows(const QList<int>& rows) {
    for (const int row : rows)
        clickRow(row, Qt::ControlModifier);
}

QList<int> WindowFixture::selectedRows() const {
    QList<int> rows;
    for (const QModelIndex& index : form.listSelection()->selectedRows())
        rows.push_back(index.row());
    // The selection may report its rows in the order they were picked; sorting lets tests compare
    // with a fixed list.
    std::sort(rows.begin(), rows.end());
    return rows;
}

std::filesystem::path archiveFile(const std::filesystem::path& folder, const std::string& name,
                                  const std::string& bytes) {
    const std::filesystem::path path = folder / name;
    fixture::writeFile(path, bytes);
    return path;
}

} // namespace tarnvik::ui::test
