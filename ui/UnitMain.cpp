#include "UnitMain.h"

#include "BusyViews.h"
#include "ChosenEntries.h"
#include "CompareCommand.h"
#include "DraggedFiles.h"
#include "DroppedFile.h"
#include "EntryExport.h"
#include "EntryFind.h"
#include "EntryListModel.h"
#include "EntryMenus.h"
#include "EntryPlace.h"
#include "EntryText.h"
#include "EntryTreeModel.h"
#include "EntryViews.h"
#include "ErrorBox.h"
#include "FileRowSelectionModel.h"
#include "HomePage.h"
#include "InstallFolder.h"
#include "KindAdvice.h"
#include "LibraryPath.h"
#include "ListColumnFit.h"
#include "LogoTagline.h"
#include "MainMenu.h"
#include "OpenAddress.h"
#include "PlainText.h"
#include "ReplaceCommand.h"
#include "StatusPanels.h"
#include "preview/PreviewPane.h"

#include <QCloseEvent>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QScreen>
#include <QSplitter>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTableView>
#include <QTreeView>
#include <QUrl>
#include <QVBoxLayout>

// Resources of a static library are registered by hand, outside any namespace.
static void initResources() {
    Q_INIT_RESOURCE(tarnvik);
}

namespace tarnvik::ui {

namespace {

const QColor Teal(0, 128, 128);
constexpr QSize ClientSize(392, 254);

} // namespace

QPoint logoTopLeft(QSize client, QSize logo) {
    return {(client.width() - logo.width()) / 2, (client.height() - logo.height()) / 2 - 12};
}

TFormMain::TFormMain(DialogProvider& dialogs, QWidget* parent)
    : QMainWindow(parent), dialogs_(dialogs),
      treeModel_(new EntryTreeModel(archive_.tree(), replaced_, compared_, this)),
      listModel_(new EntryListModel(archive_.tree(), replaced_, compared_, this)),
      find_(new EntryFind(archive_.tree(), *listModel_, this)),
      export_(std::make_unique<EntryExport>(archive_, dialogs_, *this)),
      draggedFiles_(std::make_unique<DraggedFiles>(archive_, dialogs_, *this,
                                                   [this] { return mayReadArchive(); })) {
    initResources();
    createControls();
    busy_ = std::make_unique<BusyViews>(*TreeView, *PanelRight);
    createMenu();
    createContextMenus();
    replace_ = new ReplaceCommand(*this, dialogs_);
    replace_->acceptDropsOn(*reportView_);
    replace_->acceptDropsOn(*listStyleView_);
    setAcceptDrops(true);
    FormCreate();
}

// The views and models read the archive's tree. They go here, while the tree
// is still there; left to the base class they would be closed, and so asked
// for rows, after the members are gone.
TFormMain::~TFormMain() {
    delete client_;
    delete treeModel_;
    delete listModel_;
}

void TFormMain::createControls() {
    client_ = new QWidget(this);
    client_->setObjectName(QStringLiteral("FormMain"));
    client_->setFocusPolicy(Qt::StrongFocus);
    client_->installEventFilter(this);
    setCentralWidget(client_);

    TreeView = newTreeView(*treeModel_);
    connect(TreeView->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this](const QItemSelection& selected) {
                if (selected.indexes().isEmpty())
                    return;
                const QModelIndex node = selected.indexes().front();
                const bool file = archive_.tree().kind(treeModel_->node(node)) == ekFile;
                // A folder chosen in the tree ends a find.
                if (!file)
                    hideFindField();
                chosen_->chooseInTree(file ? treeModel_->node(node) : NoNode);
                TreeViewChange(node);
                ListViewChange();
            });

    reportView_ = newReportView(*listModel_);
    fitColumns();
    connect(reportView_->horizontalHeader(), &QHeaderView::sectionClicked, this,
            &TFormMain::ListViewColumnClick);

    listStyleView_ = newListStyleView(*listModel_);
    connectListViews();

    PanelRight = newPanelRight(*listStyleView_, *reportView_);
    connect(find_, &EntryFind::found, this, &TFormMain::FindFieldChange);
    connect(find_, &EntryFind::emptied, this, &TFormMain::showListFolder);
    connect(find_, &EntryFind::escaped, this, &TFormMain::endFind);
    previewPane_ = new preview::PreviewPane(archive_);
    listAndPreview_ = newListAndPreview(*find_->field(), *PanelRight, *previewPane_);
    splitter_ = newSplitter(*TreeView, *listAndPreview_, ClientSize.width());
    // Tab goes from the tree to the find field, while it shows, and on to
    // the list, in the order they are seen.
    QWidget::setTabOrder(TreeView, find_->field());
    QWidget::setTabOrder(find_->field(), listStyleView_);
    QWidget::setTabOrder(listStyleView_, reportView_);

    status_ = std::make_unique<StatusPanels>();
    StatusBar = status_->bar();
    showStartStatus();

    auto* layout = new QVBoxLayout(client_);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(splitter_, 1);
    layout->addWidget(StatusBar);

    ImgLogo = QPixmap(QStringLiteral(":/logo.png"));
}

// The two list views show one model and share one selection, so switching
// between them keeps the rows, their order and what is selected.
void TFormMain::connectListViews() {
    listSelection_ = new FileRowSelectionModel(listModel_, this);
    chosen_ = std::make_unique<ChosenEntries>(*listModel_, *listSelection_);
    for (QAbstractItemView* view :
         std::initializer_list<QAbstractItemView*>{reportView_, listStyleView_}) {
        QItemSelectionModel* own = view->selectionModel();
        view->setSelectionModel(listSelection_);
        delete own;
        view->setSelectionMode(QAbstractItemView::ExtendedSelection);
        view->setSelectionBehavior(QAbstractItemView::SelectRows);
        view->setEditTriggers(QAbstractItemView::NoEditTriggers);
        draggedFiles_->dragFrom(*view, *listModel_);
        connect(view, &QAbstractItemView::activated, this, &TFormMain::ListViewActivate);
        view->installEventFilter(this);
    }
    // Rows chosen in the list are what Save As writes from then on.
    connect(listSelection_, &QItemSelectionModel::selectionChanged, this, [this] {
        chosen_->chooseInTree(NoNode);
        ListViewChange();
    });
    connect(listSelection_, &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) {
                if (current.isValid() && !listModel_->isOther(current.row()))
                    previewPane_->showNode(listModel_->node(current.row()));
            });
}

void TFormMain::createContextMenus() {
    menus_ = new EntryMenus(
        archive_, *listModel_, *treeModel_,
        {.saveAs = miSaveAs1,
         .openRow = [this](const QPersistentModelIndex& row) { ListViewActivate(row); },
         .rowsFor = [this](NodeId clicked) { return chosen_->rowsFor(clicked); },
         .extract = [this](const std::vector<NodeId>& nodes) { extractNodes(nodes); },
         .expandAll =
             [this](const QPersistentModelIndex& node) {
                 BusyViews::Scope busy(*busy_);
                 TreeView->expandRecursively(node);
             },
         .replace = [this](NodeId entry) { replace_->replace(entry); },
         .describe = [this](PropertiesDialog& dialog,
                            NodeId node) { compare_->describe(dialog, node); },
         .mayRead = [this] { return mayReadArchive(); }},
        *this);
    menus_->attachToTree(*TreeView);
    menus_->attachToList(*reportView_);
    menus_->attachToList(*listStyleView_);
}

void TFormMain::createMenu() {
    const MainMenu menu = createMainMenu(*this, dialogs_);
    miReload1 = menu.reload;
    miSaveAs1 = menu.saveAs;
    miExtract1 = menu.extract;
    miReplace1 = menu.replace;
    miReplaceFromFolder1 = menu.replaceFromFolder;
    miPreview1 = menu.preview;
    miFind1 = menu.find;
    compare_ = new CompareCommand(*this, dialogs_, compared_, *status_, *menu.file, menu.fileEnd,
                                  *menu.view);
    connect(compare_, &CompareCommand::listChanged, this, [this] {
        ListViewChange();
        fitColumns();
    });
}

void TFormMain::FormCreate() {
    setWindowTitle(applicationTitle());
    InitSettings();
    // The descriptions are the user's language; the patterns are the files'.
    OpenDlg.filter = QStringList{tr("Bundle file (Bundle.00?)"), QStringLiteral("BUNDLE.00?"),
                                 tr("Data file (*.dat)"),        QStringLiteral("*.DAT"),
                                 tr("Any file (*.*)"),           QStringLiteral("*.*")}
                         .join(QLatin1Char('|'));
    OpenDlg.filterIndex = 1;
    resize(ClientSize.width(), ClientSize.height() + menuBar()->sizeHint().height());
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    miAbout1Click();
}

void TFormMain::InitSettings() {
    OpenDlg.initialFolder = gameInstallFolder();
    HomePageAddress = homePageAddressOfProgram();
}

template <class Handler> void TFormMain::reportErrors(Handler&& handler) {
    try {
        handler();
    } catch (const std::exception& error) {
        dialogs_.showError(this, errorText(error));
    }
}

void TFormMain::showStartStatus() {
    status_->showStart();
}

int TFormMain::busyDepth() const {
    return busy_->depth();
}

QString TFormMain::statusText(int panel) const {
    return status_->text(panel);
}

bool TFormMain::logoScreenShown() const {
    return splitter_->isHidden();
}

// While the logo covers the client area, the client area is the logo as far
// as a screen reader can tell, and takes the keys that show the panes; under
// the panes it is only their container, which Tab passes by.
void TFormMain::setPanesVisible(bool visible) {
    const bool hadFocus = client_->hasFocus();
    splitter_->setVisible(visible);
    client_->setFocusPolicy(visible ? Qt::NoFocus : Qt::StrongFocus);
    client_->setAccessibleName(visible ? QString() : tr("%1 logo").arg(applicationTitle()));
    client_->setAccessibleDescription(visible ? QString()
                                              : tr("Click or press a key to show the archive."));
    if (!visible)
        client_->setFocus();
    else if (hadFocus)
        TreeView->setFocus(Qt::OtherFocusReason);
}

void TFormMain::miAbout1Click() {
    setPanesVisible(false);
}

void TFormMain::FormClick() {
    setPanesVisible(true);
}

void TFormMain::FormKeyPress() {
    setPanesVisible(true);
}

void TFormMain::FormPaint() {
    QPainter painter(client_);
    painter.fillRect(client_->rect(), Teal);
    const QPoint topLeft = logoTopLeft(client_->size(), ImgLogo.size());
    painter.drawPixmap(topLeft, ImgLogo);
    drawLogoTagline(painter, topLeft);
}

bool TFormMain::eventFilter(QObject* watched, QEvent* event) {
    if ((watched == reportView_ || watched == listStyleView_) && event->type() == QEvent::KeyPress)
        return ListViewKeyDown(*static_cast<QKeyEvent*>(event));
    if (watched != client_)
        return QMainWindow::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::Paint:
        FormPaint();
        return true;
    case QEvent::Resize:
        client_->update();
        return false;
    case QEvent::MouseButtonPress:
        FormClick();
        return true;
    case QEvent::KeyPress:
        if (static_cast<QKeyEvent*>(event)->text().isEmpty())
            return false;
        FormKeyPress();
        return true;
    default:
        return false;
    }
}

// Keys of the list beyond the views' own: Escape ends a find, Backspace and
// Alt+Up go to the folder above the one shown.
bool TFormMain::ListViewKeyDown(const QKeyEvent& key) {
    if (key.key() == Qt::Key_Escape && find_->isShown()) {
        endFind();
        return true;
    }
    const bool backspace = key.key() == Qt::Key_Backspace && key.modifiers() == Qt::NoModifier;
    const bool altUp = key.key() == Qt::Key_Up && key.modifiers() == Qt::AltModifier;
    if (!backspace && !altUp)
        return false;
    goToParentFolder();
    return true;
}

// The folder above the one the list shows becomes the list's, with the
// keyboard on the row of the folder left, so that Enter goes back into it. A
// find has no folder above it.
void TFormMain::goToParentFolder() {
    if (listModel_->showsFound() || listFolder_ == NoNode)
        return;
    const NodeId left = listFolder_;
    const NodeId parent = archive_.tree().parent(left);
    if (parent == NoNode)
        return;
    const QModelIndex node = treeModel_->indexOf(parent);
    // The tree may have the folder selected already, and tell of no change.
    if (selectedTreeNode() == node)
        TreeViewChange(node);
    TreeView->setCurrentIndex(node);
    TreeView->scrollTo(node);
    if (listFolder_ != parent)
        return;
    for (int row = 0; row < listModel_->rowCount(); ++row) {
        if (listModel_->node(row) == left) {
            listSelection_->setCurrentIndex(listModel_->index(row, 0),
                                            QItemSelectionModel::NoUpdate);
            break;
        }
    }
}

void TFormMain::dragEnterEvent(QDragEnterEvent* event) {
    if (droppedFile(*event))
        event->acceptProposedAction();
}

// The archive opens once the drop is over, so that the program the file
// came from is not kept waiting by a message box the opening may show.
void TFormMain::dropEvent(QDropEvent* event) {
    const std::optional<QString> path = droppedFile(*event);
    if (!path)
        return;
    event->acceptProposedAction();
    QMetaObject::invokeMethod(
        this, [this, path = *path] { openArchiveFile(path); }, Qt::QueuedConnection);
}

void TFormMain::miExit1Click() {
    close();
}

void TFormMain::closeEvent(QCloseEvent* event) {
    FormClose();
    QMainWindow::closeEvent(event);
}

void TFormMain::FormClose() {
    closeArchive();
    draggedFiles_->removeAll();
}

std::vector<NodeId> TFormMain::replacedEntries() const {
    return replaced_.nodes();
}

void TFormMain::markReplaced(const std::vector<NodeId>& nodes) {
    std::vector<NodeId> changed = replaced_.nodes();
    replaced_.assign(nodes, archive_.tree().size());
    changed.insert(changed.end(), nodes.begin(), nodes.end());
    listModel_->replacedChanged();
    treeModel_->replacedChanged(changed);
}

void TFormMain::closeArchive() {
    compare_->end();
    previewPane_->clear();
    listModel_->clear();
    treeModel_->beginReplace();
    archive_.close();
    treeModel_->endReplace();
    setArchiveActionsEnabled();
}

void TFormMain::setArchiveActionsEnabled() {
    miReload1->setEnabled(archive_.isOpen());
    miExtract1->setEnabled(archive_.isOpen());
    miReplaceFromFolder1->setEnabled(archive_.isOpen());
}

// When the desktop cannot open the address, whether no web browser is set
// up or the one set up fails, the user is told it, to open it some other way.
void TFormMain::miHomePage1Click() {
    openAddress(QUrl(HomePageAddress), this, [this] {
        dialogs_.showError(this, tr("No web browser could be started to show the "
                                    "home page.\nIts address is %1")
                                     .arg(HomePageAddress));
    });
}

void TFormMain::BeginBusy() {
    busy_->begin();
}

void TFormMain::EndBusy() {
    busy_->end();
}

void TFormMain::miOpen1Click() {
    reportErrors([this] {
        const std::optional<OpenChoice> choice = dialogs_.openArchive(this, OpenDlg);
        if (!choice)
            return;
        OpenDlg.filterIndex = choice->filterIndex;
        showLoaded(choice->path, loadArchive(choice->path, choice->filterIndex));
    });
}

// The archive read again from its path, back at the folder and the rows
// selected there, as far as the archive read anew still has them.
void TFormMain::miReload1Click() {
    if (!archive_.isOpen())
        return;
    const EntryPlace place = entryPlaceIn(*this);
    const QString path = archivePath_;
    reportErrors([&] {
        showLoaded(path, loadArchive(path, archiveKind_ == ArchiveKind::Bundle ? 1 : 2));
        goToEntryPlace(*this, place);
    });
}

// The reload waits for the command that asked to be over: that command may
// be in the middle of a signal of the views, or hold nodes of the tree.
bool TFormMain::mayReadArchive() {
    if (!archive_.isOpen() || archive_.unchangedOnDisk())
        return true;
    if (dialogs_.askReload(this, archivePath_))
        QMetaObject::invokeMethod(this, &TFormMain::miReload1Click, Qt::QueuedConnection);
    return false;
}

void TFormMain::openArchiveFile(const QString& path, std::optional<ArchiveKind> kind) {
    reportErrors([&] {
        if (!kind)
            kind = archiveKindFromName(libraryPath(path));
        // Not thrown: an error's message is one line, and the advice is two.
        if (!kind) {
            dialogs_.showError(this, unknownKindText(path) + QLatin1Char('.'));
            return;
        }
        showLoaded(path, loadArchive(path, *kind == ArchiveKind::Bundle ? 1 : 2));
    });
}

void TFormMain::showLoaded(const QString& path, const std::optional<LoadResult>& result) {
    const QModelIndex root = treeModel_->rootIndex();
    TreeView->expand(root);
    // Opened from the logo screen, the archive is what the user wants to see.
    setPanesVisible(true);
    // The keyboard starts on the archive's root, so that the first key
    // already moves through it.
    if (root.isValid()) {
        TreeView->setCurrentIndex(root);
        TreeView->setFocus(Qt::OtherFocusReason);
    }
    if (result)
        warnIfIncomplete(path, *result);
}

// The title names the archive that is open, and none when none is.
void TFormMain::showArchiveTitle(const QString& path) {
    setWindowTitle(archive_.tree().empty() ? applicationTitle()
                                           : titleText(applicationTitle() + QStringLiteral(" - ") +
                                                       shownText(QFileInfo(path).fileName())));
}

// Runs the reader the filter index names: 1 Bundle, 2 Data file, any other
// none. The archive is read before anything of the open one is let go, so
// that one that fails to load leaves the window as it was; the list is
// emptied before the tree changes, as its rows belong to the archive let go.
std::optional<LoadResult> TFormMain::loadArchive(const QString& path, int filterIndex) {
    if (filterIndex != 1 && filterIndex != 2)
        return std::nullopt;
    const std::string fileName = libraryPath(path);
    Archive loaded;
    const LoadResult result =
        loaded.Load(fileName, filterIndex == 1 ? ArchiveKind::Bundle : ArchiveKind::Data, this);
    compare_->end();
    previewPane_->clear();
    hideFindField();
    listModel_->clear();
    listFolder_ = NoNode;
    chosen_->chooseInTree(NoNode);
    find_->forgetArchive();
    replaced_.assign({}, 0);
    archivePath_ = path;
    archiveKind_ = filterIndex == 1 ? ArchiveKind::Bundle : ArchiveKind::Data;
    ListViewChange();
    showStartStatus();
    treeModel_->beginReplace();
    archive_ = std::move(loaded);
    treeModel_->endReplace();
    setArchiveActionsEnabled();
    showArchiveTitle(path);
    return result;
}

void TFormMain::warnIfIncomplete(const QString& path, const LoadResult& result) {
    if (result.complete)
        return;
    dialogs_.showWarning(this, tr("The directory of %1 ends early: only %2 of %3 "
                                  "records could be read.")
                                   .arg(shownText(QDir::toNativeSeparators(path)),
                                        QString::number(result.recordsRead),
                                        QString::number(result.recordsExpected)));
}

void TFormMain::TreeViewChange(const QModelIndex& node) {
    if (!node.isValid())
        return;
    const NodeId id = treeModel_->node(node);
    previewPane_->showNode(id);
    status_->showNode(archive_.tree(), id);
    if (!archive_.tree().location(id))
        fillList(id);
}

// A refilled list is in tree order and has nothing selected, so there is
// nothing to save yet.
void TFormMain::fillList(NodeId node) {
    BusyViews::Scope busy(*busy_);
    listFolder_ = node;
    listModel_->showChildren(node);
    reportView_->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    ListViewChange();
    fitColumns();
}

// The empty list at start fits the window with room to spare.
void TFormMain::fitColumns() {
    fitListColumns(*reportView_, *listModel_);
}

void TFormMain::ListViewChange() {
    miSaveAs1->setEnabled(chosen_->any());
    miReplace1->setEnabled(chosen_->one());
}

void TFormMain::miSortByClick(int tag) {
    BusyViews::Scope busy(*busy_);
    if (tag < static_cast<int>(EntrySortOrder::ByName) ||
        tag > static_cast<int>(EntrySortOrder::ByOffset))
        return;
    listModel_->sortRows(static_cast<EntrySortOrder>(tag));
    reportView_->horizontalHeader()->setSortIndicator(tag - 1, Qt::AscendingOrder);
}

void TFormMain::ListViewColumnClick(int column) {
    if (column >= 0 && column <= EntryListModel::OffsetColumn)
        miSortByClick(column + 1);
}

void TFormMain::miViewStyleClick(QAction* sender) {
    sender->setChecked(true);
    switch (sender->data().toInt()) {
    case ListStyle:
        PanelRight->setCurrentWidget(listStyleView_);
        break;
    case ReportStyle:
        PanelRight->setCurrentWidget(reportView_);
        break;
    }
}

// The pane shows the entry last selected, in the tree or the list; it
// starts hidden, as the window keeps no settings.
void TFormMain::miPreview1Click() {
    const bool shown = previewPane_->isHidden();
    previewPane_->setVisible(shown);
    miPreview1->setChecked(shown);
    if (shown)
        listAndPreview_->setSizes({listAndPreview_->height() / 2, listAndPreview_->height() / 2});
}

void TFormMain::miFind1Click() {
    setPanesVisible(true);
    find_->begin();
}

// No busy bracket: a find is over before an hourglass would show, and the
// tree, which a find leaves as it is, need not be painted again.
void TFormMain::FindFieldChange() {
    reportView_->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    ListViewChange();
    // The columns fit the rows found, not those an earlier pattern found.
    fitColumns();
    status_->showFound(listModel_->rowCount());
}

void TFormMain::hideFindField() {
    find_->hide();
}

void TFormMain::endFind() {
    hideFindField();
    showListFolder();
    PanelRight->currentWidget()->setFocus();
}

// Back from a find to the folder the list showed before it, with the status
// bar telling of the node selected in the tree.
void TFormMain::showListFolder() {
    const QModelIndex current = selectedTreeNode();
    if (current.isValid())
        TreeViewChange(current);
    if (listModel_->showsFound() || !current.isValid()) {
        if (listFolder_ != NoNode) {
            fillList(listFolder_);
        } else {
            listModel_->clear();
            ListViewChange();
            showStartStatus();
        }
    }
}

// The node the tree shows selected, which assistive technology can choose
// without moving the tree's current node.
QModelIndex TFormMain::selectedTreeNode() const {
    return TreeView->selectionModel()->selectedIndexes().value(0);
}

// A folder row leads into the folder, as a click on it in the tree would; a
// file row shows the file in the preview pane.
void TFormMain::ListViewActivate(const QModelIndex& row) {
    if (!row.isValid() || listModel_->isOther(row.row()))
        return;
    const NodeId id = listModel_->node(row.row());
    if (archive_.tree().kind(id) == ekFolder) {
        const QModelIndex node = treeModel_->indexOf(id);
        // The folder may be selected already, found again by a find.
        if (selectedTreeNode() == node) {
            hideFindField();
            TreeViewChange(node);
        }
        TreeView->setCurrentIndex(node);
        TreeView->scrollTo(node);
        return;
    }
    if (previewPane_->isHidden())
        miPreview1Click();
    previewPane_->showNode(id);
}

// Files a find turned up keep their paths in the archive: side by side, the
// user could not tell which came from where. One file, or a folder's files,
// go where the save dialog says.
void TFormMain::miSaveAs1Click() {
    reportErrors([this] {
        BusyViews::WaitCursor busy(*busy_);
        const std::vector<NodeId> nodes = chosen_->files();
        if (nodes.empty() || !mayReadArchive())
            return;
        if (listModel_->showsFound() && nodes.size() > 1) {
            export_->saveUnderPaths(nodes);
            return;
        }
        const std::optional<QString> firstPath =
            dialogs_.saveFileName(this, displayName(archive_.tree().text(nodes.front())));
        if (!firstPath)
            return;
        export_->saveFiles(nodes, *firstPath);
    });
}

void TFormMain::miReplace1Click() {
    const std::vector<NodeId> nodes = chosen_->files();
    if (nodes.size() == 1)
        replace_->replace(nodes.front());
}

// The node selected in the tree, the whole archive when none is.
void TFormMain::miExtract1Click() {
    const QModelIndexList selected = TreeView->selectionModel()->selectedIndexes();
    extractNodes(
        {treeModel_->node(selected.isEmpty() ? treeModel_->rootIndex() : selected.front())});
}

QLineEdit* TFormMain::findField() const {
    return find_->field();
}

QString TFormMain::dragFolder() const {
    return draggedFiles_->folder();
}

std::unique_ptr<QMenu> TFormMain::listRowMenu(const QModelIndex& row) {
    return menus_->listRowMenu(row);
}

std::unique_ptr<QMenu> TFormMain::treeNodeMenu(const QModelIndex& node) {
    return menus_->treeNodeMenu(node);
}

void TFormMain::extractNodes(const std::vector<NodeId>& nodes) {
    if (!mayReadArchive())
        return;
    reportErrors([this, &nodes] {
        BusyViews::WaitCursor busy(*busy_);
        export_->extract(nodes);
    });
}

} // namespace tarnvik::ui
