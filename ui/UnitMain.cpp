#include "UnitMain.h"

#include "EntryListModel.h"
#include "EntryText.h"
#include "EntryTreeModel.h"
#include "ErrorBox.h"
#include "FileRowSelectionModel.h"
#include "InstallFolder.h"
#include "LibraryPath.h"
#include "OutputName.h"
#include "archive/ArchiveError.h"
#include "preview/PreviewPane.h"

#include <QActionGroup>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QListView>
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
#include <filesystem>
#include <numeric>

// Resources of a static library are registered by hand, outside any namespace.
static void initResources() {
    Q_INIT_RESOURCE(tarnvik);
}

namespace tarnvik::ui {

namespace {

const QString Title = QStringLiteral("Tarnvik 1.0");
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

// Writes one row's file. A file that a read or write error cut short is
// removed, as it would look like a whole one; a device or a link the user
// chose as the file is left as it is.
void extractWhole(const Archive& archive, const TEntryLocation& location, const QString& path) {
    try {
        archive.ExtractEntry(location, libraryPath(path));
    } catch (const ArchiveError& error) {
        const QFileInfo output(path);
        if (error.kind() != ArchiveError::Kind::Create && output.isFile() && !output.isSymLink())
            QFile::remove(path);
        throw;
    }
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
                if (!selected.indexes().isEmpty())
                    TreeViewChange(selected.indexes().front());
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

    // The preview sits below the list, hidden until View > Preview asks for it.
    previewPane_ = new preview::PreviewPane(archive_);
    previewPane_->hide();
    listAndPreview_ = new QSplitter(Qt::Vertical);
    listAndPreview_->setObjectName(QStringLiteral("ListAndPreview"));
    listAndPreview_->addWidget(PanelRight);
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
    for (std::size_t i = 0; i < statusPanels_.size(); ++i) {
        QLabel*& panel = statusPanels_[i];
        panel = new QLabel(i == 0   ? QStringLiteral("Name")
                           : i == 1 ? QStringLiteral("Size")
                                    : QString());
        panel->setFixedWidth(StatusPanelWidth);
        StatusBar->addWidget(panel);
    }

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
    }
    connect(listSelection_, &QItemSelectionModel::selectionChanged, this,
            &TFormMain::ListViewChange);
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
    connect(addMenuItem(file, "miOpen1", QStringLiteral("&Open..."), 0, Qt::CTRL | Qt::Key_O),
            &QAction::triggered, this, &TFormMain::miOpen1Click);
    addMenuItem(file, "miSave1", QStringLiteral("&Save"))->setEnabled(false);
    miSaveAs1 =
        addMenuItem(file, "miSaveAs1", QStringLiteral("Save &As..."), 0, Qt::CTRL | Qt::Key_S);
    miSaveAs1->setEnabled(false);
    connect(miSaveAs1, &QAction::triggered, this, &TFormMain::miSaveAs1Click);
    file->addSeparator()->setObjectName(QStringLiteral("miN1"));
    connect(addMenuItem(file, "miExit1", QStringLiteral("E&xit"), 0, Qt::CTRL | Qt::Key_Q),
            &QAction::triggered, this, &TFormMain::miExit1Click);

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
    setWindowTitle(Title);
    QGuiApplication::setApplicationDisplayName(Title);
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
}

// Without a web browser set up nothing opens the address; the user is told
// it, to open it some other way.
void TFormMain::miHomePage1Click() {
    if (!QDesktopServices::openUrl(QUrl(HomePageAddress)))
        dialogs_.showError(this, QStringLiteral("No web browser could be started to show the "
                                                "home page.\nIts address is %1")
                                     .arg(HomePageAddress));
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
        const std::optional<LoadResult> result = loadArchive(choice->path, choice->filterIndex);
        TreeView->expand(treeModel_->rootIndex());
        // Opened from the logo screen, the archive is what the user wants to see.
        setPanesVisible(true);
        if (result)
            warnIfIncomplete(choice->path, *result);
    });
}

// Runs the reader the filter index names: 1 Bundle, 2 Data file, any other
// none. A load empties the list first: its rows belong to the archive that
// is let go.
std::optional<LoadResult> TFormMain::loadArchive(const QString& path, int filterIndex) {
    if (filterIndex != 1 && filterIndex != 2)
        return std::nullopt;
    previewPane_->clear();
    listModel_->clear();
    ListViewChange();
    const std::string fileName = libraryPath(path);
    treeModel_->beginReplace();
    try {
        const LoadResult result = filterIndex == 1 ? archive_.LoadBundle(fileName, this)
                                                   : archive_.LoadDataFile(fileName, this);
        treeModel_->endReplace();
        return result;
    } catch (...) {
        treeModel_->endReplace();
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
    statusPanels_[1]->setText(QStringLiteral("Element(s): ") +
                              QString::number(tree.childCount(id)));
    statusPanels_[2]->clear();
    fillList(id);
}

// A refilled list is in tree order and has nothing selected, so there is
// nothing to save yet.
void TFormMain::fillList(NodeId node) {
    BusyScope busy(*this);
    listModel_->showChildren(node);
    reportView_->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    ListViewChange();
    fitColumns();
}

// Each column as wide as its widest text or its header, whichever is wider;
// the empty list at start so fits the window with room to spare.
void TFormMain::fitColumns() {
    for (int column = 0; column < EntryListModel::ColumnCount; ++column)
        reportView_->resizeColumnToContents(column);
}

// Only file rows can be selected, so Save As has something to write exactly
// while any row is selected.
void TFormMain::ListViewChange() {
    miSaveAs1->setEnabled(listSelection_->hasSelection());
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
    if (column >= 0 && column < EntryListModel::ColumnCount)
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
        const std::vector<int> rows = selectedListRows();
        if (rows.empty())
            return;
        const std::optional<QString> firstPath =
            dialogs_.saveFileName(this, listModel_->caption(rows.front()));
        if (!firstPath)
            return;
        saveRows(rows, *firstPath);
    });
}

// Writes the first row to the path the user confirmed and every further row
// beside it under its own caption.
void TFormMain::saveRows(const std::vector<int>& rows, const QString& firstPath) {
    const QString folder = QFileInfo(firstPath).absolutePath();
    const quint64 totalBytes =
        std::accumulate(rows.begin(), rows.end(), quint64{0}, [&](quint64 sum, int row) {
            return sum + listModel_->location(row)->Size;
        });
    const auto progress = dialogs_.beginProgress(this, static_cast<int>(rows.size()), totalBytes);
    bool replaceAll = false;
    FileCount passed;
    FileCount saved;
    for (std::size_t i = 0; i < rows.size() && !progress->canceled(); ++i) {
        const TEntryLocation& location = *listModel_->location(rows[i]);
        const QString caption = listModel_->caption(rows[i]);
        const QString path = i == 0 ? firstPath : folder + QLatin1Char('/') + caption;
        const ReplaceAnswer answer =
            i == 0 ? ReplaceAnswer::Replace : confirmBeside(caption, path, replaceAll, *progress);
        if (answer == ReplaceAnswer::Cancel)
            return;
        if (answer != ReplaceAnswer::Skip) {
            // A link is replaced, never written through to a file elsewhere.
            if (i > 0 && QFileInfo(path).isSymLink())
                QFile::remove(path);
            extractWhole(archive_, location, path);
            saved.files += 1;
            saved.bytes += location.Size;
        }
        passed.files += 1;
        passed.bytes += location.Size;
        progress->advance(passed, saved);
    }
}

// Whether a further row may be written to `path`, the caption in the first
// file's folder. A caption that is no single file name there fails; a file
// that exists is replaced only when the user says so.
ReplaceAnswer TFormMain::confirmBeside(const QString& caption, const QString& path,
                                       bool& replaceAll, ExtractionProgress& progress) {
    if (!isSingleFileName(caption))
        throw ArchiveError::cannotCreate(libraryPath(path));
    if (replaceAll || !fileExists(path))
        return ReplaceAnswer::Replace;
    progress.pause();
    const ReplaceAnswer answer = dialogs_.askReplace(this, path);
    progress.resume();
    replaceAll = answer == ReplaceAnswer::ReplaceAll;
    return answer;
}

} // namespace tarnvik::ui
