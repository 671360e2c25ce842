// One key typed into the find field, on the largest archives: the whole
// archive filtered again and the list refilled with what matched, until the
// window has painted it.
#include "DialogProvider.h"
#include "EntryListModel.h"
#include "UnitMain.h"
#include "archive/Archive.h"
#include "archive/EntryFinder.h"
#include "fixture/ArchiveImages.h"
#include "fixture/TempDir.h"

#include <QApplication>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QTableView>
#include <array>
#include <benchmark/benchmark.h>
#include <random>

using namespace tarnvik;
using namespace tarnvik::ui;

namespace {

// Must be a multiple of 100: largestDataFile adds whole folders of 100 records and tests the size
// only between them.
constexpr std::size_t DataEntries = 1000000;
constexpr int BundleFiles = 65535;

// Names as a game lays them out: a word, a number and one of a few
// extensions, so that a letter matches many names and a word few.
std::string gameName(std::mt19937& random) {
    // 12 words, 1,000 numbers and 6 extensions allow 72,000 names, so the million-record archive
    // repeats many of them.
    static constexpr std::array<const char*, 12> words = {"level", "ship",   "tex",   "sound",
                                                          "mesh",  "pilot",  "tie",   "xwing",
                                                          "base",  "canyon", "music", "font"};
    static constexpr std::array<const char*, 6> extensions = {".bmp", ".wav", ".tex",
                                                              ".msh", ".txt", ".pcx"};
    return std::string(words[random() % words.size()]) + std::to_string(random() % 1000) +
           extensions[random() % extensions.size()];
}

// 10,000 folders of 99 files each.
std::string largestDataFile() {
    // The seed is fixed, so one build makes the same names in every run and its timings stay
    // comparable.
    std::mt19937 random(7);
    std::vector<fixture::DataRecord> records;
    records.reserve(DataEntries);
    for (std::size_t folder = 0; records.size() < DataEntries; ++folder) {
        // The folder's own record counts with its 99 files, at 32 bytes each.
        records.push_back({"area" + std::to_string(folder), 0, 0, 100 * 32});
        for (std::uint32_t j = 0; j < 99; ++j)
            records.push_back({gameName(random), j * 64, 64});
    }
    return fixture::dataImage(records);
}

// 65,535 files, 16 folders of 32 folders each.
std::string largestBundle() {
    std::mt19937 random(11);
    std::vector<fixture::BundleRecord> records;
    records.reserve(BundleFiles);
    // The index's low four bits choose the level and the next five the part: file 100 goes to
    // \level4\part6. That spreads the files over 512 folders, about 128 in each.
    for (int i = 0; i < BundleFiles; ++i)
        records.push_back({"\\level" + std::to_string(i % 16) + "\\part" +
                               std::to_string(i / 16 % 32) + "\\" + gameName(random),
                           static_cast<std::uint32_t>(random() % 100000),
                           static_cast<std::uint32_t>(random())});
    return fixture::bundleImage(records);
}

// Writes both archives on the first call and hands out the same folder afterwards. The callers
// reach it before their timed loops, so making the samples is not measured.
const fixture::TempDir& samples() {
    static const fixture::TempDir dir;
    // A static's initializer runs once, which is what keeps the files from being written again. It
    // uses dir, so it must come after it.
    static const bool written = [] {
        fixture::writeFile(dir / "BIG.DAT", largestDataFile());
        fixture::writeFile(dir / "BUNDLE.000", largestBundle());
        return true;
    }();
    static_cast<void>(written);
    return dir;
}

// Answers for the user without opening a window, since a modal dialog would wait forever in an
// unattended run. Questions get an empty or cancelling answer, while messages and a reload request
// abort the run through qFatal, so that a failed step cannot pass as a fast one.
class NoDialogs : public DialogProvider {
public:
    std::optional<OpenChoice> openArchive(QWidget*, const OpenDialogSettings&) override {
        return {};
    }
    std::optional<QString> chooseOtherArchive(QWidget*, const QString&) override { return {}; }
    // Cancelled, once counted: a Save As ends at its dialog.
    std::optional<QString> saveFileName(QWidget*, const QString&) override {
        ++saveDialogs;
        return {};
    }
    std::optional<QString> chooseFolder(QWidget*, const QString&) override {
        ++saveDialogs;
        return {};
    }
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
    // qFatal does not return, so no answer is needed here.
    bool askReload(QWidget*, const QString& archivePath) override {
        qFatal("%s changed on disk", qPrintable(archivePath));
    }
    void showError(QWidget*, const QString& text) override { qFatal("%s", qPrintable(text)); }
    void showWarning(QWidget*, const QString& text) override { qFatal("%s", qPrintable(text)); }
    void showInformation(QWidget*, const QString& text) override { qFatal("%s", qPrintable(text)); }
    std::unique_ptr<ExtractionProgress> beginProgress(QWidget*, int, quint64) override {
        return nullptr;
    }

    // Raised by the file and the folder dialog alike. BM_SaveAsOfFoundToDialog compares it with
    // its iterations.
    int saveDialogs = 0;
};

// The window with one of the archives open and the find field shown.
struct FindWindow {
    // Handles the pending events before returning, so that work left from showing the window and
    // opening the archive is not charged to the first keystroke.
    explicit FindWindow(const char* archive) : form(dialogs) {
        form.show();
        form.openArchiveFile(QString::fromStdString((samples() / archive).string()));
        form.miFind1Click();
        QApplication::processEvents();
    }
    // The field holds `before`; then the user types `key`.
    void type(benchmark::State& state, const QString& before, QChar key) {
        // Setting the earlier text filters the list as well, so it and its events are handled
        // while the clock stands. Left pending, its painting would be timed with the key.
        state.PauseTiming();
        form.findField()->setText(before);
        QApplication::processEvents();
        state.ResumeTiming();
        // setText leaves the cursor at the end, so the key is appended: "lev" becomes "leve". The
        // events that follow belong to the timed part because the painting happens there.
        form.findField()->insert(key);
        QApplication::processEvents();
    }

    // Declared before the form, which is constructed from it and must be destroyed first.
    NoDialogs dialogs;
    TFormMain form;
};

// One case: the text already in the field and the single key that is timed. Both are read as
// Latin-1 by the window benchmark.
struct Keystroke {
    const char* label;
    const char* before;
    char key;
};

// The benchmarks' argument is an index into this table, so the order decides which number selects
// which case. No generated name contains a q, which is why the third case finds nothing.
constexpr std::array<Keystroke, 5> Keystrokes = {{
    {"first letter, most names match", "", 'e'},
    {"a letter more, narrowing", "lev", 'e'},
    {"a letter that matches nothing", "levelq", 'z'},
    {"wildcard, a letter more", "*.bm", 'p'},
    {"wildcard with ?, a letter more", "tie?", '?'},
}};

void BM_FindKeystroke(benchmark::State& state, const char* archive) {
    FindWindow window(archive);
    const Keystroke& keystroke = Keystrokes[static_cast<std::size_t>(state.range(0))];
    for (auto _ : state)
        window.type(state, QString::fromLatin1(keystroke.before), QChar::fromLatin1(keystroke.key));
    // Read after the last iteration, when the list shows the result of the whole pattern, not of
    // the text before the key.
    state.counters["matches"] = window.form.listModel()->rowCount();
    state.SetLabel(keystroke.label);
}
// DenseRange includes its upper end, hence the minus one: arguments 0 to 4. Process CPU time also
// counts work done on threads other than the one running the loop.
BENCHMARK_CAPTURE(BM_FindKeystroke, data_1000000, "BIG.DAT")
    ->DenseRange(0, Keystrokes.size() - 1)
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FindKeystroke, bundle_65535, "BUNDLE.000")
    ->DenseRange(0, Keystrokes.size() - 1)
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond);

// The library's share of a keystroke: the finder alone, on the same patterns,
// each after the pattern before it as when typing.
void BM_FinderAlone(benchmark::State& state, const char* archive) {
    // The archive is declared before the finder, so its tree is still there for as long as the
    // finder is.
    Archive opened;
    const std::string path = (samples() / archive).string();
    if (std::string_view(archive).ends_with(".DAT"))
        opened.LoadDataFile(path);
    else
        opened.LoadBundle(path);
    EntryFinder finder(opened.tree());
    // The same table as BM_FindKeystroke, so that equal arguments can be compared: the difference
    // is the window's share.
    const Keystroke& keystroke = Keystrokes[static_cast<std::size_t>(state.range(0))];
    const std::string before = keystroke.before;
    const std::string after = before + keystroke.key;
    std::size_t matches = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Each iteration searches the shorter pattern again, untimed. Without this, the second
        // iteration would look for "leve" after "leve" instead of after "lev".
        finder.find(before);
        state.ResumeTiming();
        matches = finder.find(after).size();
    }
    state.counters["matches"] = static_cast<double>(matches);
    state.SetLabel(keystroke.label);
}
BENCHMARK_CAPTURE(BM_FinderAlone, data_1000000, "BIG.DAT")
    ->DenseRange(0, Keystrokes.size() - 1)
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FinderAlone, bundle_65535, "BUNDLE.000")
    ->DenseRange(0, Keystrokes.size() - 1)
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond);

// The first key after opening, which also folds every name once.
void BM_FirstFindAfterOpen(benchmark::State& state, const char* archive) {
    // The window opens the archive once, and each iteration opens it again off the clock, so that
    // every timed key is the first after an opening.
    FindWindow window(archive);
    for (auto _ : state) {
        state.PauseTiming();
        window.form.openArchiveFile(QString::fromStdString((samples() / archive).string()));
        window.form.miFind1Click();
        // Finishes the list's work for the newly opened archive before the clock runs again.
        QApplication::processEvents();
        state.ResumeTiming();
        window.form.findField()->insert(QStringLiteral("x"));
        QApplication::processEvents();
    }
}
BENCHMARK_CAPTURE(BM_FirstFindAfterOpen, data_1000000, "BIG.DAT")
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FirstFindAfterOpen, bundle_65535, "BUNDLE.000")
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond);

// File > Save As... of every file a find shows, all selected (Ctrl+A),
// until its dialog asks where to write them.
void BM_SaveAsOfFoundToDialog(benchmark::State& state, const char* archive, const char* pattern) {
    // Filtering and selecting happen once, before the loop, so the timing covers only the command
    // from its click to the cancelled dialog.
    FindWindow window(archive);
    window.form.findField()->setText(QString::fromLatin1(pattern));
    QApplication::processEvents();
    window.form.reportView()->selectAll();
    for (auto _ : state)
        window.form.miSaveAs1Click();
    state.counters["selected"] = window.form.listModel()->rowCount();
    // One dialog is expected for each iteration. If the command had stopped before asking, the
    // loop would have timed next to nothing, so the result is reported as an error instead.
    if (window.dialogs.saveDialogs != static_cast<int>(state.iterations()))
        state.SkipWithError("no save dialog");
}
// Each generated file name has a dot before its extension and no generated folder name has one, so
// "." picks out the files.
BENCHMARK_CAPTURE(BM_SaveAsOfFoundToDialog, data_1000000, "BIG.DAT", ".")
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    // Must come before QApplication, which chooses its platform plugin when constructed. A
    // platform already set in the environment is kept, for instance to watch the run on a real
    // screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Needed before the benchmarks run, because they create widgets. Qt and the benchmark library
    // each take the options they know out of argv, so what is left over is an unknown argument and
    // ends the run with 1.
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
