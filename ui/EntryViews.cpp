#include "EntryViews.h"

#include "ElidedLabel.h"
#include "EntryListModel.h"
#include "EntryText.h"
#include "EntryTreeModel.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QLabel>
#include <QListView>
#include <QSplitter>
#include <QStackedWidget>
#include <QStatusBar>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTreeView>
#include <QVBoxLayout>

namespace tarnvik::ui {

namespace {

constexpr int TreeIndent = 19;
constexpr int ListStyleBatch = 1000;
constexpr int EntryPictureSize = 16;
constexpr int RowPadding = 4;
constexpr int StatusPanelWidth = 123;
constexpr int StatusBarHeight = 19;
constexpr int TreeWidth = 202;
constexpr int SplitterGrip = 2;

// Draws each name on one line, as the status bar shows it: Qt's own would
// break a row at a line feed in a name and hide what follows it. The
// models' texts are all strings, in the user's language already.
class OneLineDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QString displayText(const QVariant& value, const QLocale&) const override {
        return shownText(value.toString());
    }
};

} // namespace

QTreeView* newTreeView(EntryTreeModel& model) {
    auto* view = new QTreeView;
    view->setObjectName(QStringLiteral("TreeView"));
    view->setAccessibleName(QCoreApplication::translate("EntryViews", "Archive tree"));
    view->setModel(&model);
    view->setItemDelegate(new OneLineDelegate(view));
    view->setHeaderHidden(true);
    view->setRootIsDecorated(false);
    view->setIndentation(TreeIndent);
    view->setUniformRowHeights(true);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setMinimumWidth(1);
    return view;
}

QTableView* newReportView(EntryListModel& model) {
    auto* view = new QTableView;
    view->setObjectName(QStringLiteral("ListView"));
    view->setAccessibleName(QCoreApplication::translate("EntryViews", "Entries"));
    view->setModel(&model);
    view->setItemDelegate(new OneLineDelegate(view));
    view->setShowGrid(false);
    view->setWordWrap(false);
    view->setTabKeyNavigation(false);
    view->setCornerButtonEnabled(false);
    view->verticalHeader()->hide();
    view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    view->verticalHeader()->setDefaultSectionSize(
        std::max(view->fontMetrics().height(), EntryPictureSize) + RowPadding);
    QHeaderView* columns = view->horizontalHeader();
    columns->setHighlightSections(false);
    columns->setStretchLastSection(false);
    columns->setSectionsClickable(true);
    columns->setSectionsMovable(false);
    // The sorts are ascending only; the header shows which column the rows
    // follow, and none while they are in tree order.
    columns->setSortIndicatorShown(true);
    columns->setSortIndicator(-1, Qt::AscendingOrder);
    return view;
}

QListView* newListStyleView(EntryListModel& model) {
    auto* view = new QListView;
    view->setObjectName(QStringLiteral("ListViewListStyle"));
    view->setAccessibleName(QCoreApplication::translate("EntryViews", "Entries"));
    view->setModel(&model);
    view->setItemDelegate(new OneLineDelegate(view));
    view->setViewMode(QListView::ListMode);
    view->setFlow(QListView::TopToBottom);
    view->setWrapping(true);
    view->setResizeMode(QListView::Adjust);
    // Every row of the list style has a width of its own, so laying out a large
    // folder measures every name: done in batches between events, the first
    // rows show at once and the window never waits for the rest.
    view->setLayoutMode(QListView::Batched);
    view->setBatchSize(ListStyleBatch);
    return view;
}

QStatusBar* newStatusBar(std::array<QLabel*, 3>& panels) {
    auto* bar = new QStatusBar;
    bar->setObjectName(QStringLiteral("StatusBar"));
    bar->setAccessibleName(QCoreApplication::translate("EntryViews", "Status"));
    bar->setSizeGripEnabled(false);
    bar->setFixedHeight(StatusBarHeight);
    // The window's own teal shows only around the logo; the status bar is
    // drawn in the desktop's colours, light or dark.
    bar->setAutoFillBackground(true);
    for (QLabel*& panel : panels) {
        panel = new ElidedLabel;
        panel->setFixedWidth(StatusPanelWidth);
        bar->addWidget(panel);
    }
    return bar;
}

QStackedWidget* newPanelRight(QListView& listStyle, QTableView& report) {
    auto* panel = new QStackedWidget;
    panel->setObjectName(QStringLiteral("PanelRight"));
    panel->addWidget(&listStyle);
    panel->addWidget(&report);
    panel->setCurrentWidget(&report);
    panel->setMinimumWidth(1);
    return panel;
}

QSplitter* newListAndPreview(QWidget& findField, QWidget& panelRight, QWidget& preview) {
    auto* listPane = new QWidget;
    auto* listLayout = new QVBoxLayout(listPane);
    listLayout->setContentsMargins(0, 0, 0, 0);
    listLayout->setSpacing(0);
    listLayout->addWidget(&findField);
    listLayout->addWidget(&panelRight, 1);

    // The preview is hidden until View > Preview asks for it.
    preview.hide();
    auto* splitter = new QSplitter(Qt::Vertical);
    splitter->setObjectName(QStringLiteral("ListAndPreview"));
    splitter->addWidget(listPane);
    splitter->addWidget(&preview);
    splitter->setChildrenCollapsible(false);
    return splitter;
}

QSplitter* newSplitter(QWidget& tree, QWidget& right, int width) {
    auto* splitter = new QSplitter(Qt::Horizontal);
    splitter->setObjectName(QStringLiteral("Splitter"));
    splitter->setHandleWidth(SplitterGrip);
    splitter->setChildrenCollapsible(true);
    splitter->addWidget(&tree);
    splitter->addWidget(&right);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({TreeWidth, width - TreeWidth - SplitterGrip});
    QSizePolicy keepSpace = splitter->sizePolicy();
    keepSpace.setRetainSizeWhenHidden(true);
    splitter->setSizePolicy(keepSpace);
    // The grip between the panes is drawn in the desktop's colours, not the
    // window's teal.
    splitter->setAutoFillBackground(true);
    return splitter;
}

} // namespace tarnvik::ui
