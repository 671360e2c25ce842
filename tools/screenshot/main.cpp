// Takes the README's pictures of the window: opens a Bundle archive, selects
// one of its folders and a file in it, and saves what the window shows. Given
// a file's name, it selects that file instead and shows the preview; given
// --find and a pattern, it shows Edit > Find... with the pattern typed.
// Usage: tarnvik_screenshot BUNDLE FOLDER/PATH OUTPUT.png [FILE | --find PATTERN]
// Run it with QT_QPA_PLATFORM=offscreen (scripts/screenshot.sh does).

#include "Application.h"
#include "EntryListModel.h"
#include "EntryTreeModel.h"
#include "ScriptedDialogs.h"
#include "UnitMain.h"

#include <QItemSelectionModel>
#include <QLineEdit>
#include <QTreeView>
#include <cstdio>

using namespace tarnvik;

namespace {

constexpr QSize WindowSize(640, 400);
constexpr QSize PreviewWindowSize(640, 560);

// The tree node reached from the archive's root by the names of `path`.
QModelIndex folderIndex(const ui::EntryTreeModel& model, const QString& path) {
    QModelIndex node = model.rootIndex();
    for (const QString& name : path.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        QModelIndex child;
        for (int row = 0; row < model.rowCount(node) && !child.isValid(); ++row)
            if (model.index(row, 0, node).data().toString() == name)
                child = model.index(row, 0, node);
        if (!child.isValid())
            return {};
        node = child;
    }
    return node;
}

} // namespace

int main(int argc, char* argv[]) {
    ui::Application application(argc, argv);
    const bool find = argc == 6 && qstrcmp(argv[4], "--find") == 0;
    if (argc != 4 && argc != 5 && !find) {
        std::fprintf(stderr, "usage: tarnvik_screenshot BUNDLE FOLDER/PATH OUTPUT.png "
                             "[FILE | --find PATTERN]\n");
        return 2;
    }
    screenshot::ScriptedDialogs dialogs(QString::fromLocal8Bit(argv[1]));
    ui::TFormMain form(dialogs);
    form.resize(argc == 5 ? PreviewWindowSize : WindowSize);
    form.show();
    form.FormClick();
    form.miOpen1Click();

    const QModelIndex folder = folderIndex(*form.treeModel(), QString::fromLocal8Bit(argv[2]));
    if (dialogs.failed() || !folder.isValid()) {
        std::fprintf(stderr, "tarnvik_screenshot: no folder %s in %s\n", argv[2], argv[1]);
        return 1;
    }
    form.treeView()->expand(folder);
    form.treeView()->setCurrentIndex(folder);
    if (find) {
        form.miFind1Click();
        form.findField()->setText(QString::fromLocal8Bit(argv[5]));
    }
    int row = 1;
    if (argc == 5) {
        const QModelIndexList found =
            form.listModel()->match(form.listModel()->index(0, 0), Qt::DisplayRole,
                                    QString::fromLocal8Bit(argv[4]), 1, Qt::MatchExactly);
        if (found.isEmpty()) {
            std::fprintf(stderr, "tarnvik_screenshot: no file %s in %s\n", argv[4], argv[2]);
            return 1;
        }
        row = found.front().row();
        form.miPreview1Click();
    }
    form.listSelection()->setCurrentIndex(form.listModel()->index(row, 0),
                                          QItemSelectionModel::ClearAndSelect |
                                              QItemSelectionModel::Rows);
    QApplication::processEvents();

    if (!form.grab().save(QString::fromLocal8Bit(argv[3]), "PNG")) {
        std::fprintf(stderr, "tarnvik_screenshot: cannot write %s\n", argv[3]);
        return 1;
    }
    return 0;
}
