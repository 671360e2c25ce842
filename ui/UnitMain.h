#pragma once

#include "ComparedEntries.h"
#include "DialogProvider.h"
#include "ReplacedEntries.h"
#include "archive/Archive.h"
#include "archive/ArchiveKind.h"

#include <QMainWindow>
#include <QPixmap>
#include <QUrl>
#include <memory>
#include <optional>
#include <vector>

class QAction;
class QDragEnterEvent;
class QDropEvent;
class QKeyEvent;
class QItemSelectionModel;
class QLineEdit;
class QListView;
class QMenu;
class QSplitter;
class QStackedWidget;
class QStatusBar;
class QTableView;
class QTreeView;

namespace tarnvik::ui {

class BusyViews;
class ChosenEntries;
class CompareCommand;
class DraggedFiles;
class EntryExport;
class EntryFind;
class EntryListModel;
class EntryMenus;
class EntryTreeModel;
class ReplaceCommand;
class StatusPanels;

namespace preview {
class PreviewPane;
}

// Where the logo's top-left corner goes in a client area: centred, 12 pixels
// above centre, each half rounded toward zero (a window narrower than the
// logo gives a negative left edge).
QPoint logoTopLeft(QSize client, QSize logo);

// The program's one window: a tree of the open archive's entries on the left,
// the selected folder's entries on the right, a status bar below, and a logo
// screen in their place at start and after Help > About....
class TFormMain : public QMainWindow, private BusyNotifier {
    Q_OBJECT

public:
    explicit TFormMain(DialogProvider& dialogs, QWidget* parent = nullptr);
    ~TFormMain() override;

    QWidget* clientArea() const { return client_; }
    QTreeView* treeView() const { return TreeView; }
    QTableView* reportView() const { return reportView_; }
    QListView* listStyleView() const { return listStyleView_; }
    QStackedWidget* panelRight() const { return PanelRight; }
    QItemSelectionModel* listSelection() const { return listSelection_; }
    QLineEdit* findField() const;
    preview::PreviewPane* previewPane() const { return previewPane_; }
    EntryTreeModel* treeModel() const { return treeModel_; }
    EntryListModel* listModel() const { return listModel_; }
    CompareCommand& compareCommand() const { return *compare_; }
    QString statusText(int panel) const;
    const OpenDialogSettings& openDialogSettings() const { return OpenDlg; }
    const QString& homePageAddress() const { return HomePageAddress; }
    const Archive& archive() const { return archive_; }
    // The path the open archive was opened by, and the reader that read it.
    const QString& archivePath() const { return archivePath_; }
    ArchiveKind archiveKind() const { return archiveKind_; }
    bool logoScreenShown() const;
    int busyDepth() const;
    // Where dragged rows are written; empty until the first drag.
    QString dragFolder() const;

    // Opens `path` with the reader `kind` names, or the one its name stands
    // for; a name that stands for none is an error the user is shown.
    void openArchiveFile(const QString& path, std::optional<ArchiveKind> kind = std::nullopt);

    // The context menus as a right-click shows them; the caller owns them.
    std::unique_ptr<QMenu> listRowMenu(const QModelIndex& row);
    std::unique_ptr<QMenu> treeNodeMenu(const QModelIndex& node);
    // The entries replaced since the archive was opened, marked in the tree
    // and the list.
    std::vector<NodeId> replacedEntries() const;
    void markReplaced(const std::vector<NodeId>& nodes);
    // Lets go of the archive, leaving the window empty.
    void closeArchive();
    // Whether the open archive's entries may be read now: it is still the
    // file that was read. When it is not, nothing is to be read; the user
    // is told so and may have it read again (File > Reload), once the
    // command that asked is over.
    bool mayReadArchive();

public slots:
    void miOpen1Click();
    void miReload1Click();
    void miSaveAs1Click();
    void miExtract1Click();
    void miReplace1Click();
    void miExit1Click();
    void miHomePage1Click();
    void miAbout1Click();
    void miSortByClick(int tag);
    void miViewStyleClick(QAction* sender);
    void miPreview1Click();
    void miFind1Click();
    void FindFieldChange();
    void endFind();
    void ListViewActivate(const QModelIndex& row);
    void ListViewColumnClick(int column);
    void TreeViewChange(const QModelIndex& node);
    void FormClick();
    void FormKeyPress();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    bool ListViewKeyDown(const QKeyEvent& key);
    void goToParentFolder();

    void FormCreate();
    void InitSettings();
    void FormClose();
    void FormPaint();
    void BeginBusy();
    void EndBusy();
    void beginBusy() override { BeginBusy(); }
    void endBusy() override { EndBusy(); }

    void createControls();
    void createMenu();
    void connectListViews();
    void createContextMenus();
    void setPanesVisible(bool visible);

    std::optional<LoadResult> loadArchive(const QString& path, int filterIndex);
    void showLoaded(const QString& path, const std::optional<LoadResult>& result);
    void showArchiveTitle(const QString& path);
    void showListFolder();
    void hideFindField();
    void showStartStatus();
    QModelIndex selectedTreeNode() const;
    void warnIfIncomplete(const QString& path, const LoadResult& result);
    void fillList(NodeId node);
    void fitColumns();
    void ListViewChange();
    void extractNodes(const std::vector<NodeId>& nodes);
    void setArchiveActionsEnabled();

    template <class Handler> void reportErrors(Handler&& handler);

    DialogProvider& dialogs_;
    Archive archive_;
    ReplacedEntries replaced_;
    ComparedEntries compared_;
    EntryTreeModel* treeModel_;
    EntryListModel* listModel_;
    EntryFind* find_;
    std::unique_ptr<EntryExport> export_;
    std::unique_ptr<DraggedFiles> draggedFiles_;
    EntryMenus* menus_ = nullptr;
    ReplaceCommand* replace_ = nullptr;
    CompareCommand* compare_ = nullptr;
    std::unique_ptr<StatusPanels> status_;
    std::unique_ptr<BusyViews> busy_;
    std::unique_ptr<ChosenEntries> chosen_;

    QWidget* client_ = nullptr;
    QSplitter* splitter_ = nullptr;
    QTreeView* TreeView = nullptr;
    QStackedWidget* PanelRight = nullptr;
    QSplitter* listAndPreview_ = nullptr;
    preview::PreviewPane* previewPane_ = nullptr;
    QTableView* reportView_ = nullptr;
    QListView* listStyleView_ = nullptr;
    QItemSelectionModel* listSelection_ = nullptr;
    QStatusBar* StatusBar = nullptr;
    QPixmap ImgLogo;

    QAction* miReload1 = nullptr;
    QAction* miSaveAs1 = nullptr;
    QAction* miExtract1 = nullptr;
    QAction* miReplace1 = nullptr;
    QAction* miReplaceFromFolder1 = nullptr;
    QAction* miPreview1 = nullptr;
    QAction* miFind1 = nullptr;

    OpenDialogSettings OpenDlg;
    QString archivePath_;
    ArchiveKind archiveKind_ = ArchiveKind::Bundle;
    QString HomePageAddress;
    // The folder the list shows when no find is under way.
    NodeId listFolder_ = NoNode;
};

} // namespace tarnvik::ui
