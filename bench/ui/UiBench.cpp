// The window's figures: opening the largest Bundle the format allows (65,535
// files in one folder) until its list is filled, sorting those rows, and
// switching the list's view style.
#include "DialogProvider.h"
#include "EntryListModel.h"
#include "EntryTreeModel.h"
#include "UnitMain.h"
#include "fixture/ArchiveImages.h"
#include "fixture/TempDir.h"

#include <QAction>
#include <QApplication>
#include <QItemSelectionModel>
#include <QListView>
#include <QTreeView>
#include <benchmark/benchmark.h>
#include <random>

using namespace tarnvik;
using namespace tarnvik::ui;

namespace {

constexpr int Files = 65535;

// Opens the one file it is given with the filter given (1 Bundle, 2 Data
// file); shows nothing.
class BenchDialogs : public DialogProvider {
public:
    explicit BenchDialogs(QString path, int filterIndex = 1)
        : path_(std::move(path)), filterIndex_(filterIndex) {}

    std::optional<OpenChoice> openArchive(QWidget*, const OpenDialogSettings&) override {
        return OpenChoice{path_, filterIndex_};
    }
    std::optional<QString> chooseOtherArchive(QWidget*, const QString&) override { return {}; }
    std::optional<QString> saveFileName(QWidget*, const QString&) override { return {}; }
    std::optional<QString> chooseFolder(QWidget*, const QString&) override { return {}; }
    ReplaceAnswer askReplace(QWidget*, const QString&) override { return ReplaceAnswer::Cancel; }
    // The benchmarks replace nothing: no replacement is confirmed, so none
    // is written.
    std::optional<QString> chooseReplacement(QWidget*, const QString&) override { return {}; }
    std::optional<ReplaceTarget> confirmReplace(QWidget*, const ReplaceQuestion&) override {
        return {};
    }
    std::unique_ptr<WriteProgress> beginWriting(QWidget*, const QString&) override {
        return nullptr;
    }
    bool askReload(QWidget*, const QString& archivePath) override {
        qFatal("%s changed on disk", qPrintable(archivePath));
    }
    void showError(QWidget*, const QString& text) override { qFatal("%s", qPrintable(text)); }
    void showWarning(QWidget*, const QString& text) override { qFatal("%s", qPrintable(text)); }
    void showInformation(QWidget*, const QString& text) override { qFatal("%s", qPrintable(text)); }
    std::unique_ptr<ExtractionProgress> beginProgress(QWidget*, int, quint64) override {
        return nullptr;
    }

private:
    QString path_;
    int filterIndex_;
};

// A Bundle of 65,535 files in \data, in no order by name, size or offset.
const fixture::TempDir& largestBundle() {
    static const fixture::TempDir dir;
    static const bool written = [] {
        std::mt19937 random(42);
        std::vector<fixture::BundleRecord> records;
        records.reserve(Files);
        for (int i = 0; i < Files; ++i) {
            const std::string name = "\\data\\" + std::to_string(random() % 1000000) + "_" +
                                     std::to_string(i) + (i % 3 ? ".dat" : ".tex");
            records.push_back({name, static_cast<std::uint32_t>(random() % 100000),
                               static_cast<std::uint32_t>(random())});
        }
        fixture::writeFile(dir / "BUNDLE.000", fixture::bundleImage(records));
        return true;
    }();
    static_cast<void>(written);
    return dir;
}

// The window, shown offscreen, with the largest Bundle's folder listed.
struct FilledWindow {
    FilledWindow()
        : dialogs(QString::fromStdString((largestBundle() / "BUNDLE.000").string())),
          form(dialogs) {
        form.show();
        form.FormClick();
        open();
    }
    void open() {
        form.miOpen1Click();
        selectFolder();
    }
    void selectFolder() {
        const QModelIndex root = form.treeModel()->rootIndex();
        form.treeView()->selectionModel()->setCurrentIndex(form.treeModel()->index(0, 0, root),
                                                           QItemSelectionModel::ClearAndSelect);
        QApplication::processEvents();
    }
    // Back to tree order: the root, then the folder again.
    void refill() {
        form.treeView()->selectionModel()->setCurrentIndex(form.treeModel()->rootIndex(),
                                                           QItemSelectionModel::ClearAndSelect);
        selectFolder();
    }

    BenchDialogs dialogs;
    TFormMain form;
};

void BM_OpenToFilledList(benchmark::State& state) {
    FilledWindow window;
    for (auto _ : state)
        window.open();
    if (window.form.listModel()->rowCount() != Files)
        state.SkipWithError("the list is not full");
}
BENCHMARK(BM_OpenToFilledList)->Unit(benchmark::kMillisecond);

void BM_Sort(benchmark::State& state) {
    FilledWindow window;
    const int tag = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        window.refill();
        state.ResumeTiming();
        window.form.miSortByClick(tag);
        QApplication::processEvents();
    }
    state.SetLabel(tag == 1 ? "by name" : tag == 2 ? "by size" : "by offset");
}
BENCHMARK(BM_Sort)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond);

// Sorting a list that a selection of half its rows has to follow.
void BM_SortWithSelection(benchmark::State& state) {
    FilledWindow window;
    for (auto _ : state) {
        state.PauseTiming();
        window.refill();
        QItemSelection half;
        for (int row = 0; row < Files; row += 2)
            half.select(window.form.listModel()->index(row, 0),
                        window.form.listModel()->index(row, 0));
        window.form.listSelection()->select(half, QItemSelectionModel::Select |
                                                      QItemSelectionModel::Rows);
        state.ResumeTiming();
        window.form.miSortByClick(1);
        QApplication::processEvents();
    }
}
BENCHMARK(BM_SortWithSelection)->Unit(benchmark::kMillisecond);

// The first switch after the list was filled, when the view switched to has
// its rows still to lay out.
void BM_ViewStyleSwitch(benchmark::State& state) {
    FilledWindow window;
    QAction* list = window.form.findChild<QAction*>(QStringLiteral("miList1"));
    QAction* details = window.form.findChild<QAction*>(QStringLiteral("miDetails1"));
    QAction* target = state.range(0) == 1 ? list : details;
    QAction* other = state.range(0) == 1 ? details : list;
    for (auto _ : state) {
        state.PauseTiming();
        other->trigger();
        window.refill();
        state.ResumeTiming();
        target->trigger();
        QApplication::processEvents();
    }
    state.SetLabel(state.range(0) == 1 ? "to list style" : "to report style");
}
BENCHMARK(BM_ViewStyleSwitch)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// All the work of laying out the list style of 65,535 rows, as if done at
// once: what the window spreads over batches between events.
void BM_ListStyleWholeLayout(benchmark::State& state) {
    FilledWindow window;
    window.form.listStyleView()->setLayoutMode(QListView::SinglePass);
    QAction* list = window.form.findChild<QAction*>(QStringLiteral("miList1"));
    QAction* details = window.form.findChild<QAction*>(QStringLiteral("miDetails1"));
    for (auto _ : state) {
        state.PauseTiming();
        details->trigger();
        window.refill();
        state.ResumeTiming();
        list->trigger();
        QApplication::processEvents();
    }
}
BENCHMARK(BM_ListStyleWholeLayout)->Unit(benchmark::kMillisecond);

// A Data file of 1,000,000 records, top-level folders of 99 files each,
// opened with the Data filter until its tree is painted.
void BM_OpenDataFileToPaintedTree(benchmark::State& state) {
    static const fixture::TempDir dir;
    std::vector<fixture::DataRecord> records;
    for (std::size_t i = 0; records.size() < 1000000; ++i) {
        records.push_back({"folder" + std::to_string(i), 0, 0, 100 * 32});
        for (std::uint32_t j = 0; j < 99; ++j)
            records.push_back({"file" + std::to_string(j) + ".bin", j * 64, 64});
    }
    fixture::writeFile(dir / "RECORDS.DAT", fixture::dataImage(records));
    BenchDialogs dialogs(QString::fromStdString((dir / "RECORDS.DAT").string()), 2);
    TFormMain form(dialogs);
    form.show();
    form.FormClick();
    for (auto _ : state) {
        form.miOpen1Click();
        form.treeView()->viewport()->repaint();
        QApplication::processEvents();
    }
    if (form.treeModel()->rowCount(form.treeModel()->rootIndex()) != 10000)
        state.SkipWithError("the tree is not filled");
}
BENCHMARK(BM_OpenDataFileToPaintedTree)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
