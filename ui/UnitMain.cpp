#include "UnitMain.h"

#include "EntryListModel.h"
#include "EntryText.h"
#include "EntryTreeModel.h"
#include "ErrorBox.h"
#include "ExtractionReport.h"
#include "FileRowSelectionModel.h"
#include "FolderRowDrag.h"
#include "InstallFolder.h"
#include "KindAdvice.h"
#include "LeftoverDragFolders.h"
#include "LibraryPath.h"
#include "ListColumnFit.h"
#include "OpenAddress.h"
#include "PropertiesDialog.h"
#include "ReplaceFromFolder.h"
#include "archive/ExtractionPlan.h"
#include "preview/PreviewPane.h"

#include <QActionGroup>
#include <QClipboard>
#include <QCloseEvent>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPainter>
#include <QScreen>
#include <QSignalBlocker>
#include <QSplitter>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QTreeView>
#include <QUrl>
#include <QVBoxLayout>
#include <filesystem>
#include <stdexcept>

// Resources of a static library are registered by hand, outside any namespace.
static void initResources() {
    Q_INIT_RESOURCE(tarnvik);
}

namespace tarnvik::ui {

namespace {

const QString OpenFilter = QStringLiteral(
    "Bundle file (Bundle.00?)|BUNDLE.00?|Data file (*.dat)|*.DAT|Any file (*.*)|*.*");
const QColor Teal(0, 128, 128);
constexpr QSize ClientSize(392, 254);
constexpr int TreeWidth = 202;
constexpr int StatusPanelWidth = 123;
constexpr int StatusBarHeight = 19;
constexpr int SplitterGrip = 2;
constexpr int TreeIndent = 19;
constexpr int ListStyleBatch = 1000;
constexpr int EntryPictureSize = 16;
constexpr int RowPadding = 4;
const QString LogoName = QStringLiteral("Tarnvik 1.0 logo");

// The home page's address without "http://", each character raised by its
// position from 1, so that the address is not plain text in the program.
constexpr char ScrambledHomePage[] =
    "\x75\x63\x75\x72\x7B\x6F\x72\x36\x6E\x82\x6C\x79\x7D\x7A\x74\x3E\x80\x84\x7A\x43";

enum ViewStyle { ListStyle = 1, ReportStyle = 2 };

// Drags of more bytes than this show their progress: writing them out takes
// long enough to be noticed before the drag starts.
constexpr quint64 DragProgressBytes = 4 * 1024 * 1024;

// Save As writes into a folder the save dialog showed to exist; one that is
// gone since is an error, not a folder to make.
std::error_code folderError(const QString& folder) {
    std::error_code error;
    const auto status = std::filesystem::status(localPath(folder), error);
    if (!std::filesystem::exists(status))
        return std::make_error_code(std::errc::no_such_file_or_directory);
    if (!std::filesystem::is_directory(status))
        return std::make_error_code(std::errc::not_a_directory);
    return error;
}

// Sibling nodes, each with everything below it, side by side: each keeps the
// name it has among its siblings, so no two meet.
ExtractionPlan planSiblings(const EntryTree& tree, const std::vector<NodeId>& nodes) {
    ExtractionPlan plan;
    for (const NodeId node : nodes) {
        ExtractionPlan one = planSubtree(tree, node);
        std::move(one.steps.begin(), one.steps.end(), std::back_inserter(plan.steps));
        plan.files += one.files;
        plan.bytes += one.bytes;
    }
    return plan;
}

// Progress that is never shown, for drags too small to wait for.
class NoProgress : public ExtractionProgress {
public:
    void advance(FileCount, FileCount) override {}
    bool canceled() const override { return false; }
    void pause() override {}
    void resume() override {}
};

// The one local file a drag from another program carries, if it carries
// exactly one: an archive is opened one at a time.
std::optional<QString> droppedFile(const QDropEvent& event) {
    if (event.source() || !event.mimeData()->hasUrls())
        return std::nullopt;
    const QList<QUrl> urls = event.mimeData()->urls();
    if (urls.size() != 1 || !urls.front().isLocalFile())
        return std::nullopt;
    return urls.front().toLocalFile();
}

} // namespace

QPoint logoTopLeft(QSize client, QSize logo) {
    return {(client.width() - logo.width()) / 2, (client.height() - logo.height()) / 2 - 12};
}

// Holds the busy state for as long as it lives, so that an error ending an
// operation ends its busy state too.
class TFormMain::BusyScope {
public:
    explicit BusyScope(TFormMain& form) : form_(form) { form_.BeginBusy(); }
    ~BusyScope() { form_.EndBusy(); }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

private:
    TFormMain& form_;
};

// The hourglass alone, for an operation that changes no rows: the views go on
// painting, so that nothing a closed dialog covered stays on the screen.
class TFormMain::WaitCursorScope {
public:
    explicit WaitCursorScope(TFormMain& form) : form_(form) { form_.setWaitCursor(true); }
    ~WaitCursorScope() { form_.setWaitCursor(false); }
    WaitCursorScope(const WaitCursorScope&) = delete;
    WaitCursorScope& operator=(const WaitCursorScope&) = delete;

private:
    TFormMain& form_;
};

TFormMain::TFormMain(DialogProvider& dialogs, QWidget* parent)
    : QMainWindow(parent), dialogs_(dialogs), treeModel_(new EntryTreeModel(archive_.tree(), this)),
      listModel_(new EntryListModel(archive_.tree(), this)) {
    initResources();
    createControls();
    createMenu();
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

    TreeView = new QTreeView;
    TreeView->setObjectName(QStringLiteral("TreeView"));
    TreeView->setAccessibleName(QStringLiteral("Archive tree"));
    TreeView->setModel(treeModel_);
    TreeView->setHeaderHidden(true);
    TreeView->setRootIsDecorated(false);
    TreeView->setIndentation(TreeIndent);
    TreeView->setUniformRowHeights(true);
    TreeView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    TreeView->setSelectionMode(QAbstractItemView::SingleSelection);
    TreeView->setMinimumWidth(1);
    connect(TreeView->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this](const QItemSelection& selected) {
                if (selected.indexes().isEmpty())
                    return;
                const QModelIndex node = selected.indexes().front();
                const bool file = archive_.tree().kind(treeModel_->node(node)) == ekFile;
                // A folder chosen in the tree ends a find.
                if (!file)
                    hideFindField();
                treeFileChosen_ = file ? treeModel_->node(node) : NoNode;
                TreeViewChange(node);
                ListViewChange();
            });
    TreeView->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(TreeView, &QWidget::customContextMenuRequested, this, [this](QPoint at) {
        if (const std::unique_ptr<QMenu> menu = treeNodeMenu(TreeView->indexAt(at)))
            menu->exec(TreeView->viewport()->mapToGlobal(at));
    });

    // A table, not a tree view: the details style is a list of rows with
    // three columns, and assistive technology is told so.
    reportView_ = new QTableView;
    reportView_->setObjectName(QStringLiteral("ListView"));
    reportView_->setAccessibleName(QStringLiteral("Entries"));
    reportView_->setModel(listModel_);
    reportView_->setShowGrid(false);
    reportView_->setWordWrap(false);
    reportView_->setTabKeyNavigation(false);
    reportView_->setCornerButtonEnabled(false);
    reportView_->verticalHeader()->hide();
    reportView_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    reportView_->verticalHeader()->setDefaultSectionSize(
        std::max(reportView_->fontMetrics().height(), EntryPictureSize) + RowPadding);
    QHeaderView* columns = reportView_->horizontalHeader();
    columns->setHighlightSections(false);
    columns->setStretchLastSection(false);
    columns->setSectionsClickable(true);
    columns->setSectionsMovable(false);
    // The sorts are ascending only; the header shows which column the rows
    // follow, and none while they are in tree order.
    columns->setSortIndicatorShown(true);
    columns->setSortIndicator(-1, Qt::AscendingOrder);
    fitColumns();
    connect(columns, &QHeaderView::sectionClicked, this, &TFormMain::ListViewColumnClick);

    listStyleView_ = new QListView;
    listStyleView_->setObjectName(QStringLiteral("ListViewListStyle"));
    listStyleView_->setAccessibleName(QStringLiteral("Entries"));
    listStyleView_->setModel(listModel_);
    listStyleView_->setViewMode(QListView::ListMode);
    listStyleView_->setFlow(QListView::TopToBottom);
    listStyleView_->setWrapping(true);
    listStyleView_->setResizeMode(QListView::Adjust);
    // Every row of the list style has a width of its own, so laying out a large
    // folder measures every name: done in batches between events, the first
    // rows show at once and the window never waits for the rest.
    listStyleView_->setLayoutMode(QListView::Batched);
    listStyleView_->setBatchSize(ListStyleBatch);
    connectListViews();

    PanelRight = new QStackedWidget;
    PanelRight->setObjectName(QStringLiteral("PanelRight"));
    PanelRight->addWidget(listStyleView_);
    PanelRight->addWidget(reportView_);
    PanelRight->setCurrentWidget(reportView_);
    PanelRight->setMinimumWidth(1);

    findField_ = new QLineEdit;
    findField_->setObjectName(QStringLiteral("FindField"));
    findField_->setAccessibleName(QStringLiteral("Find"));
    findField_->setPlaceholderText(QStringLiteral("Part of a name, or a pattern with * and ?"));
    findField_->setClearButtonEnabled(true);
    findField_->installEventFilter(this);
    findField_->hide();
    connect(findField_, &QLineEdit::textChanged, this, &TFormMain::FindFieldChange);
    auto* listPane = new QWidget;
    auto* listLayout = new QVBoxLayout(listPane);
    listLayout->setContentsMargins(0, 0, 0, 0);
    listLayout->setSpacing(0);
    listLayout->addWidget(findField_);
    listLayout->addWidget(PanelRight, 1);

    // The preview sits below the list, hidden until View > Preview asks for it.
    previewPane_ = new preview::PreviewPane(archive_);
    previewPane_->hide();
    listAndPreview_ = new QSplitter(Qt::Vertical);
    listAndPreview_->setObjectName(QStringLiteral("ListAndPreview"));
    listAndPreview_->addWidget(listPane);
    listAndPreview_->addWidget(previewPane_);
    listAndPreview_->setChildrenCollapsible(false);

    splitter_ = new QSplitter(Qt::Horizontal);
    splitter_->setObjectName(QStringLiteral("Splitter"));
    splitter_->setHandleWidth(SplitterGrip);
    splitter_->setChildrenCollapsible(true);
    splitter_->addWidget(TreeView);
    splitter_->addWidget(listAndPreview_);
    splitter_->setStretchFactor(1, 1);
    splitter_->setSizes({TreeWidth, ClientSize.width() - TreeWidth - SplitterGrip});
    QSizePolicy keepSpace = splitter_->sizePolicy();
    keepSpace.setRetainSizeWhenHidden(true);
    splitter_->setSizePolicy(keepSpace);
    // The grip between the panes is drawn in the desktop's colours, not the
    // window's teal.
    splitter_->setAutoFillBackground(true);

    StatusBar = new QStatusBar;
    StatusBar->setObjectName(QStringLiteral("StatusBar"));
    StatusBar->setAccessibleName(QStringLiteral("Status"));
    StatusBar->setSizeGripEnabled(false);
    StatusBar->setFixedHeight(StatusBarHeight);
    // The window's own teal shows only around the logo; the status bar is
    // drawn in the desktop's colours, light or dark.
    StatusBar->setAutoFillBackground(true);
    for (QLabel*& panel : statusPanels_) {
        panel = new QLabel;
        panel->setFixedWidth(StatusPanelWidth);
        StatusBar->addWidget(panel);
    }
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
    for (QAbstractItemView* view :
         std::initializer_list<QAbstractItemView*>{reportView_, listStyleView_}) {
        QItemSelectionModel* own = view->selectionModel();
        view->setSelectionModel(listSelection_);
        delete own;
        view->setSelectionMode(QAbstractItemView::ExtendedSelection);
        view->setSelectionBehavior(QAbstractItemView::SelectRows);
        view->setEditTriggers(QAbstractItemView::NoEditTriggers);
        view->setDragEnabled(true);
        view->setDragDropMode(QAbstractItemView::DragOnly);
        view->setDefaultDropAction(Qt::CopyAction);
        new FolderRowDrag(*view, *listModel_);
        view->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(view, &QWidget::customContextMenuRequested, this, [this, view](QPoint at) {
            if (const std::unique_ptr<QMenu> menu = listRowMenu(view->indexAt(at)))
                menu->exec(view->viewport()->mapToGlobal(at));
        });
        connect(view, &QAbstractItemView::activated, this, &TFormMain::ListViewActivate);
        view->installEventFilter(this);
    }
    listModel_->setDragFiles(
        [this](const std::vector<NodeId>& nodes) { return writeDraggedFiles(nodes); });
    // Rows chosen in the list are what Save As writes from then on.
    connect(listSelection_, &QItemSelectionModel::selectionChanged, this, [this] {
        treeFileChosen_ = NoNode;
        ListViewChange();
    });
    connect(listSelection_, &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) {
                if (current.isValid())
                    previewPane_->showNode(listModel_->node(current.row()));
            });
}

QAction* TFormMain::addMenuItem(QMenu* menu, const char* name, const QString& caption, int tag,
                                const QKeySequence& shortcut) {
    QAction* item = menu->addAction(caption);
    item->setObjectName(QLatin1String(name));
    if (tag)
        item->setData(tag);
    item->setShortcut(shortcut);
    return item;
}

void TFormMain::createMenu() {
    QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
    file->setObjectName(QStringLiteral("miFile1"));
    QAction* open = addMenuItem(file, "miOpen1", QStringLiteral("&Open..."));
    open->setShortcuts(QKeySequence::Open);
    connect(open, &QAction::triggered, this, &TFormMain::miOpen1Click);
    addMenuItem(file, "miSave1", QStringLiteral("&Save"))->setEnabled(false);
    miSaveAs1 =
        addMenuItem(file, "miSaveAs1", QStringLiteral("Save &As..."), 0, Qt::CTRL | Qt::Key_S);
    // Ctrl+S as ever, and the platform's own Save As keys besides.
    miSaveAs1->setShortcuts(QList{miSaveAs1->shortcut()} +
                            QKeySequence::keyBindings(QKeySequence::SaveAs));
    miSaveAs1->setEnabled(false);
    connect(miSaveAs1, &QAction::triggered, this, &TFormMain::miSaveAs1Click);
    miExtract1 = addMenuItem(file, "miExtract1", QStringLiteral("&Extract..."));
    miExtract1->setEnabled(false);
    connect(miExtract1, &QAction::triggered, this, &TFormMain::miExtract1Click);
    new ReplaceFromFolder(*this, dialogs_, *file);
    file->addSeparator()->setObjectName(QStringLiteral("miN1"));
    QAction* exit = addMenuItem(file, "miExit1", QStringLiteral("E&xit"));
    // Windows has no key to quit by, only Alt+F4 to close: Ctrl+Q there.
    exit->setShortcuts(QKeySequence::Quit);
    if (exit->shortcuts().isEmpty())
        exit->setShortcut(Qt::CTRL | Qt::Key_Q);
    connect(exit, &QAction::triggered, this, &TFormMain::miExit1Click);

    QMenu* edit = menuBar()->addMenu(QStringLiteral("&Edit"));
    edit->setObjectName(QStringLiteral("miEdit1"));
    miFind1 = addMenuItem(edit, "miFind1", QStringLiteral("&Find..."));
    miFind1->setShortcuts(QKeySequence::Find);
    connect(miFind1, &QAction::triggered, this, &TFormMain::miFind1Click);

    QMenu* view = menuBar()->addMenu(QStringLiteral("&View"));
    view->setObjectName(QStringLiteral("miView1"));
    viewStyles_ = new QActionGroup(this);
    viewStyles_->setExclusionPolicy(QActionGroup::ExclusionPolicy::Exclusive);
    for (auto [name, caption, tag] : {std::tuple{"miList1", "&List", int{ListStyle}},
                                      std::tuple{"miDetails1", "&Details", int{ReportStyle}}}) {
        QAction* item = addMenuItem(view, name, QLatin1String(caption), tag);
        item->setCheckable(true);
        item->setChecked(tag == ReportStyle);
        viewStyles_->addAction(item);
        connect(item, &QAction::triggered, this, [this, item] { miViewStyleClick(item); });
    }
    view->addSeparator()->setObjectName(QStringLiteral("miN2"));
    for (auto [name, caption, order] :
         {std::tuple{"mibyName1", "by &Name", EntrySortOrder::ByName},
          std::tuple{"mibySize1", "by &Size", EntrySortOrder::BySize},
          std::tuple{"mibyOffset1", "by &Offset", EntrySortOrder::ByOffset}}) {
        QAction* item = addMenuItem(view, name, QLatin1String(caption), static_cast<int>(order));
        connect(item, &QAction::triggered, this,
                [this, item] { miSortByClick(item->data().toInt()); });
    }
    view->addSeparator()->setObjectName(QStringLiteral("miN4"));
    miPreview1 = addMenuItem(view, "miPreview1", QStringLiteral("&Preview"), 0, Qt::Key_F3);
    miPreview1->setCheckable(true);
    connect(miPreview1, &QAction::triggered, this, &TFormMain::miPreview1Click);

    QMenu* help = menuBar()->addMenu(QStringLiteral("&Help"));
    help->setObjectName(QStringLiteral("miHelp1"));
    connect(addMenuItem(help, "miHomePage1", QStringLiteral("Home &Page")), &QAction::triggered,
            this, &TFormMain::miHomePage1Click);
    help->addSeparator()->setObjectName(QStringLiteral("miN3"));
    connect(addMenuItem(help, "miAbout1", QStringLiteral("&About...")), &QAction::triggered, this,
            &TFormMain::miAbout1Click);
}

void TFormMain::FormCreate() {
    setWindowTitle(applicationTitle());
    InitSettings();
    OpenDlg.filter = OpenFilter;
    OpenDlg.filterIndex = 1;
    resize(ClientSize.width(), ClientSize.height() + menuBar()->sizeHint().height());
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    miAbout1Click();
}

void TFormMain::InitSettings() {
    OpenDlg.initialFolder = gameInstallFolder();
    QString address;
    for (std::size_t i = 0; i + 1 < sizeof ScrambledHomePage; ++i) {
        const auto code = static_cast<unsigned char>(ScrambledHomePage[i]);
        address += QLatin1Char(static_cast<char>((code - (i + 1)) % 256));
    }
    HomePageAddress = QStringLiteral("http://") + address;
}

template <class Handler> void TFormMain::reportErrors(Handler&& handler) {
    try {
        handler();
    } catch (const std::exception& error) {
        dialogs_.showError(this, errorText(error));
    }
}

void TFormMain::showStartStatus() {
    statusPanels_[0]->setText(QStringLiteral("Name"));
    statusPanels_[1]->setText(QStringLiteral("Size"));
    statusPanels_[2]->clear();
}

QString TFormMain::statusText(int panel) const {
    return statusPanels_.at(static_cast<std::size_t>(panel))->text();
}

bool TFormMain::logoScreenShown() const {
    return splitter_->isHidden();
}

// While the logo covers the client area, the client area is the logo as far
// as a screen reader can tell; under the panes it is only their container.
void TFormMain::setPanesVisible(bool visible) {
    splitter_->setVisible(visible);
    client_->setAccessibleName(visible ? QString() : LogoName);
    client_->setAccessibleDescription(
        visible ? QString() : QStringLiteral("Click or press a key to show the archive."));
    if (!visible)
        client_->setFocus();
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
    painter.drawPixmap(logoTopLeft(client_->size(), ImgLogo.size()), ImgLogo);
}

bool TFormMain::eventFilter(QObject* watched, QEvent* event) {
    if (watched == findField_ && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        endFind();
        return true;
    }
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
    if (key.key() == Qt::Key_Escape && findField_->isVisible()) {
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
    previewPane_->clear();
    listModel_->clear();
    treeModel_->beginReplace();
    archive_.close();
    treeModel_->endReplace();
    setArchiveActionsEnabled();
    dragFolder_.reset();
}

void TFormMain::setArchiveActionsEnabled() {
    miExtract1->setEnabled(archive_.isOpen());
}

// When the desktop cannot open the address, whether no web browser is set
// up or the one set up fails, the user is told it, to open it some other way.
void TFormMain::miHomePage1Click() {
    openAddress(QUrl(HomePageAddress), this, [this] {
        dialogs_.showError(this, QStringLiteral("No web browser could be started to show the "
                                                "home page.\nIts address is %1")
                                     .arg(HomePageAddress));
    });
}

void TFormMain::setWaitCursor(bool wait) {
    if (wait) {
        TreeView->viewport()->setCursor(Qt::WaitCursor);
        PanelRight->setCursor(Qt::WaitCursor);
    } else {
        PanelRight->unsetCursor();
        TreeView->viewport()->unsetCursor();
    }
}

void TFormMain::BeginBusy() {
    setWaitCursor(true);
    if (busyDepth_++ == 0) {
        TreeView->setUpdatesEnabled(false);
        PanelRight->setUpdatesEnabled(false);
    }
}

void TFormMain::EndBusy() {
    if (--busyDepth_ > 0)
        return;
    PanelRight->setUpdatesEnabled(true);
    TreeView->setUpdatesEnabled(true);
    setWaitCursor(false);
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

void TFormMain::openArchiveFile(const QString& path, std::optional<ArchiveKind> kind) {
    reportErrors([&] {
        if (!kind)
            kind = archiveKindFromName(libraryPath(path));
        if (!kind)
            throw std::runtime_error(unknownKindText(path).toStdString());
        showLoaded(path, loadArchive(path, *kind == ArchiveKind::Bundle ? 1 : 2));
    });
}

void TFormMain::showLoaded(const QString& path, const std::optional<LoadResult>& result) {
    TreeView->expand(treeModel_->rootIndex());
    // Opened from the logo screen, the archive is what the user wants to see.
    setPanesVisible(true);
    if (result)
        warnIfIncomplete(path, *result);
}

// The title names the archive that is open, and none when none is.
void TFormMain::showArchiveTitle(const QString& path) {
    setWindowTitle(archive_.tree().empty()
                       ? applicationTitle()
                       : applicationTitle() + QStringLiteral(" - ") + QFileInfo(path).fileName());
}

// Runs the reader the filter index names: 1 Bundle, 2 Data file, any other
// none. A load empties the list first: its rows belong to the archive that
// is let go.
std::optional<LoadResult> TFormMain::loadArchive(const QString& path, int filterIndex) {
    if (filterIndex != 1 && filterIndex != 2)
        return std::nullopt;
    previewPane_->clear();
    hideFindField();
    listModel_->clear();
    listFolder_ = NoNode;
    treeFileChosen_ = NoNode;
    finder_.reset();
    ListViewChange();
    showStartStatus();
    const std::string fileName = libraryPath(path);
    treeModel_->beginReplace();
    try {
        const LoadResult result = filterIndex == 1 ? archive_.LoadBundle(fileName, this)
                                                   : archive_.LoadDataFile(fileName, this);
        treeModel_->endReplace();
        setArchiveActionsEnabled();
        showArchiveTitle(path);
        return result;
    } catch (...) {
        treeModel_->endReplace();
        setArchiveActionsEnabled();
        showArchiveTitle(path);
        throw;
    }
}

void TFormMain::warnIfIncomplete(const QString& path, const LoadResult& result) {
    if (result.complete)
        return;
    dialogs_.showWarning(this, QStringLiteral("The directory of %1 ends early: only %2 of %3 "
                                              "records could be read.")
                                   .arg(QDir::toNativeSeparators(path))
                                   .arg(result.recordsRead)
                                   .arg(result.recordsExpected));
}

void TFormMain::TreeViewChange(const QModelIndex& node) {
    if (!node.isValid())
        return;
    const EntryTree& tree = archive_.tree();
    const NodeId id = treeModel_->node(node);
    previewPane_->showNode(id);
    statusPanels_[0]->setText(QStringLiteral("Name: ") + displayName(tree.text(id)));
    if (const TEntryLocation* location = tree.location(id)) {
        statusPanels_[1]->setText(QStringLiteral("Size: ") + sizeText(location->Size));
        statusPanels_[2]->setText(QStringLiteral("Offset: ") + offsetText(location->Offset));
        return;
    }
    showFolder(id);
}

void TFormMain::showFolder(NodeId node) {
    statusPanels_[1]->setText(QStringLiteral("Element(s): ") +
                              QString::number(archive_.tree().childCount(node)));
    statusPanels_[2]->clear();
    fillList(node);
}

// A refilled list is in tree order and has nothing selected, so there is
// nothing to save yet.
void TFormMain::fillList(NodeId node) {
    BusyScope busy(*this);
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

// Only file rows can be selected, so Save As has something to write exactly
// while a file is chosen in the tree or any row is selected.
void TFormMain::ListViewChange() {
    miSaveAs1->setEnabled(treeFileChosen_ != NoNode || listSelection_->hasSelection());
}

void TFormMain::miSortByClick(int tag) {
    BusyScope busy(*this);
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
    findField_->show();
    findField_->setFocus(Qt::ShortcutFocusReason);
    findField_->selectAll();
}

// Every key typed filters the whole archive again; the finder makes that
// fast enough on the largest archives for the list to follow the typing.
void TFormMain::FindFieldChange(const QString& text) {
    if (text.isEmpty() || archive_.tree().empty()) {
        showListFolder();
        return;
    }
    // No busy bracket: a find is over before an hourglass would show, and
    // the tree, which a find leaves as it is, need not be painted again.
    if (!finder_)
        finder_ = std::make_unique<EntryFinder>(archive_.tree());
    // A character the archive's code page lacks is in no name.
    const std::optional<std::string> pattern = archiveBytes(text);
    listModel_->showFound(pattern ? std::span<const NodeId>(finder_->find(*pattern))
                                  : std::span<const NodeId>());
    reportView_->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    ListViewChange();
    // The columns fit the rows found, not those an earlier pattern found.
    fitColumns();
    statusPanels_[0]->setText(QStringLiteral("Found: ") + QString::number(listModel_->rowCount()));
    statusPanels_[1]->clear();
    statusPanels_[2]->clear();
}

// Hidden, the field is empty, so that the next find starts afresh.
void TFormMain::hideFindField() {
    const QSignalBlocker quiet(findField_);
    findField_->clear();
    findField_->hide();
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
    if (!row.isValid())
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

std::unique_ptr<QMenu> TFormMain::listRowMenu(const QModelIndex& row) {
    if (!row.isValid())
        return nullptr;
    auto menu = std::make_unique<QMenu>(this);
    const NodeId id = listModel_->node(row.row());
    if (archive_.tree().kind(id) == ekFolder)
        connect(menu->addAction(QStringLiteral("&Open")), &QAction::triggered, this,
                [this, index = QPersistentModelIndex(row)] { ListViewActivate(index); });
    else
        menu->addAction(miSaveAs1);
    connect(menu->addAction(QStringLiteral("&Extract...")), &QAction::triggered, this,
            [this, id] { extractNodes(selectedListNodes(id)); });
    menu->addSeparator();
    connect(menu->addAction(QStringLiteral("Copy &Path")), &QAction::triggered, this,
            [this, id] { copyPath(id); });
    addPropertiesItem(*menu, id);
    return menu;
}

std::unique_ptr<QMenu> TFormMain::treeNodeMenu(const QModelIndex& node) {
    if (!node.isValid())
        return nullptr;
    auto menu = std::make_unique<QMenu>(this);
    const NodeId id = treeModel_->node(node);
    connect(menu->addAction(QStringLiteral("&Extract...")), &QAction::triggered, this,
            [this, id] { extractNodes({id}); });
    // The root has no path in the archive: it is the archive.
    if (id != archive_.tree().root())
        connect(menu->addAction(QStringLiteral("Copy &Path")), &QAction::triggered, this,
                [this, id] { copyPath(id); });
    connect(menu->addAction(QStringLiteral("Expand &All")), &QAction::triggered, this,
            [this, index = QPersistentModelIndex(node)] {
                BusyScope busy(*this);
                TreeView->expandRecursively(index);
            });
    addPropertiesItem(*menu, id);
    return menu;
}

void TFormMain::addPropertiesItem(QMenu& menu, NodeId node) {
    if (archive_.tree().kind(node) != ekFile)
        return;
    menu.addSeparator();
    connect(menu.addAction(QStringLiteral("P&roperties...")), &QAction::triggered, this,
            [this, node] { showProperties(node); });
}

// Not modal: a long hash need not hold up the window, and each dialog keeps
// its own hold on the archive file.
void TFormMain::showProperties(NodeId node) {
    auto* dialog = new PropertiesDialog(archive_.sharedFile(), entryPath(archive_.tree(), node),
                                        *archive_.tree().location(node), this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->show();
}

void TFormMain::copyPath(NodeId node) {
    QGuiApplication::clipboard()->setText(entryPath(archive_.tree(), node));
}

std::vector<int> TFormMain::selectedListRows() const {
    std::vector<int> rows;
    for (const QModelIndex& index : listSelection_->selectedRows())
        rows.push_back(index.row());
    std::sort(rows.begin(), rows.end());
    return rows;
}

void TFormMain::miSaveAs1Click() {
    reportErrors([this] {
        WaitCursorScope busy(*this);
        const std::vector<NodeId> nodes = chosenFiles();
        if (nodes.empty())
            return;
        const std::optional<QString> firstPath =
            dialogs_.saveFileName(this, displayName(archive_.tree().text(nodes.front())));
        if (!firstPath)
            return;
        saveRows(nodes, *firstPath);
    });
}

// What the user chose last: a file in the tree, or the rows selected in the
// list, in list order.
std::vector<NodeId> TFormMain::chosenFiles() const {
    if (treeFileChosen_ != NoNode)
        return {treeFileChosen_};
    std::vector<NodeId> nodes;
    for (const int row : selectedListRows())
        nodes.push_back(listModel_->node(row));
    return nodes;
}

// Writes the first row to the path the user confirmed and every further row
// beside it under its safe name. The save dialog has asked about replacing
// the first file; the engine asks about the others. The first failure ends
// the command, and the user learns how many files it wrote.
void TFormMain::saveRows(const std::vector<NodeId>& nodes, const QString& firstPath) {
    const QFileInfo first(firstPath);
    const QString folder = first.absolutePath();
    const std::string firstName = libraryPath(first.fileName());
    const ExtractionPlan plan = planFiles(archive_.tree(), nodes, firstName);
    const auto progress = dialogs_.beginProgress(this, static_cast<int>(plan.files), plan.bytes);
    ExtractionReport report(dialogs_, this, *progress, archive_.tree(), folder,
                            ExtractionReport::OnFailure::Stop);
    report.confirmReplacing(firstName);
    ExtractionSummary summary;
    summary.outputFolderError = folderError(folder);
    if (!summary.outputFolderError)
        summary = extract(archive_, plan, localPath(folder), report);
    if (summary.outputFolderError) {
        dialogs_.showError(this, saveAsFailureText({firstPath, NotWrittenBecause::CreateFailed,
                                                    summary.outputFolderError},
                                                   0, nodes.size()));
    } else if (!report.problems().empty()) {
        dialogs_.showError(
            this, saveAsFailureText(report.problems().front(), summary.written, nodes.size()));
    } else if (!report.renames().isEmpty()) {
        dialogs_.showInformation(this, extractionSummaryText(folder, summary, report));
    }
}

// The node selected in the tree, the whole archive when none is.
void TFormMain::miExtract1Click() {
    const QModelIndexList selected = TreeView->selectionModel()->selectedIndexes();
    extractNodes(
        {treeModel_->node(selected.isEmpty() ? treeModel_->rootIndex() : selected.front())});
}

// The selected rows, or the row the menu was opened on when it is not among
// them.
std::vector<NodeId> TFormMain::selectedListNodes(NodeId clicked) const {
    std::vector<NodeId> nodes;
    for (const int row : selectedListRows())
        nodes.push_back(listModel_->node(row));
    if (std::find(nodes.begin(), nodes.end(), clicked) == nodes.end())
        nodes = {clicked};
    return nodes;
}

// Folders with everything below them, the root standing for the whole
// archive, and files, into a folder the user picks; one summary at the end
// tells what happened.
void TFormMain::extractNodes(const std::vector<NodeId>& nodes) {
    reportErrors([this, &nodes] {
        WaitCursorScope busy(*this);
        if (!archive_.isOpen())
            return;
        const std::optional<QString> folder = dialogs_.chooseFolder(this);
        if (!folder)
            return;
        const ExtractionPlan plan = planSiblings(archive_.tree(), nodes);
        auto progress = dialogs_.beginProgress(this, static_cast<int>(plan.files), plan.bytes);
        ExtractionReport report(dialogs_, this, *progress, archive_.tree(), *folder,
                                ExtractionReport::OnFailure::GoOn);
        const ExtractionSummary summary = extract(archive_, plan, localPath(*folder), report);
        if (summary.outputFolderError)
            report.outputFolderFailed(summary.outputFolderError, plan.files);
        progress.reset();
        const QString text = extractionSummaryText(*folder, summary, report);
        if (report.failed() > 0)
            dialogs_.showWarning(this, text);
        else
            dialogs_.showInformation(this, text);
    });
}

QString TFormMain::dragFolder() const {
    return dragFolder_ ? dragFolder_->path() : QString();
}

// Each drag gets a folder of its own below the window's temporary folder, so
// that it never meets the files of an earlier drag. Folders arrive with
// everything below them. Anything short of all of them cancels the drag.
QList<QUrl> TFormMain::writeDraggedFiles(const std::vector<NodeId>& nodes) {
    QList<QUrl> urls;
    reportErrors([&] {
        if (!dragFolder_)
            dragFolder_ = std::make_unique<QTemporaryDir>(dragFolderTemplate());
        if (!dragFolder_->isValid()) {
            dialogs_.showError(this, QStringLiteral("Cannot create file %1.\n%2")
                                         .arg(dragFolder_->path(), dragFolder_->errorString()));
            return;
        }
        const QString folder = dragFolder_->filePath(QString::number(++drags_));
        const ExtractionPlan plan = planSiblings(archive_.tree(), nodes);
        NoProgress quiet;
        const std::unique_ptr<ExtractionProgress> shown =
            plan.bytes > DragProgressBytes
                ? dialogs_.beginProgress(this, static_cast<int>(plan.files), plan.bytes)
                : nullptr;
        ExtractionReport report(dialogs_, this, shown ? *shown : quiet, archive_.tree(), folder,
                                ExtractionReport::OnFailure::Stop);
        const ExtractionSummary summary = extract(archive_, plan, localPath(folder), report);
        if (summary.outputFolderError)
            report.outputFolderFailed(summary.outputFolderError, plan.files);
        if (!report.problems().empty())
            dialogs_.showError(this, problemText(report.problems().front()));
        if (summary.cancelled || summary.outputFolderError || !report.problems().empty())
            return;
        for (const ExtractionStep& step : plan.steps)
            if (step.depth == 1)
                urls.push_back(QUrl::fromLocalFile(report.fullPath(step.outputName)));
    });
    return urls;
}

} // namespace tarnvik::ui
