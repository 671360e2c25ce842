// The window's two big batches as a user starts them, for timing the whole
// program beside `tarnvik-cli extract` on the same files (bench/batches.py):
//
//   tarnvik_window_extract extract BUNDLE.000 OUT   File > Extract... of the
//                                                   whole archive into OUT
//   tarnvik_window_extract save-as BUNDLE.000 OUT [PATTERN]
//                                                   every file a find of
//                                                   PATTERN ("*" when none)
//                                                   shows, selected and saved
//                                                   with File > Save As...
//                                                   into OUT, each under its
//                                                   path in the archive
//
// The window runs with Qt's real progress dialog, offscreen; only the folder
// and file dialogs are answered here. A message other than the usual summary
// of a clean run exits with 1.
#include "DialogProvider.h"
#include "EntryListModel.h"
#include "QtDialogProvider.h"
#include "UnitMain.h"

#include <QApplication>
#include <QDir>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <cstdio>
#include <cstdlib>

using namespace tarnvik::ui;

namespace {

[[noreturn]] void fail(const QString& text) {
    std::fprintf(stderr, "%s\n", qPrintable(text));
    std::exit(1);
}

// The user picks OUT, replaces nothing and reads the summary; progress is
// Qt's own dialog.
class BatchDialogs : public DialogProvider {
public:
    explicit BatchDialogs(QString output) : output_(std::move(output)) {}

    std::optional<OpenChoice> openArchive(QWidget*, const OpenDialogSettings&) override {
        return {};
    }
    std::optional<QString> chooseOtherArchive(QWidget*, const QString&) override { return {}; }
    std::optional<QString> saveFileName(QWidget*, const QString& proposedName) override {
        return QDir(output_).filePath(proposedName);
    }
    std::optional<QString> chooseFolder(QWidget*, const QString&) override { return output_; }
    ReplaceAnswer askReplace(QWidget*, const QString& path) override {
        fail(QStringLiteral("asked to replace %1").arg(path));
    }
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
        fail(archivePath + " changed on disk");
    }
    void showError(QWidget*, const QString& text) override { fail(text); }
    void showWarning(QWidget*, const QString& text) override { fail(text); }
    void showInformation(QWidget*, const QString& text) override { summary_ = text; }
    std::unique_ptr<ExtractionProgress> beginProgress(QWidget* parent, int files,
                                                      quint64 bytes) override {
        return real_.beginProgress(parent, files, bytes);
    }

    const QString& summary() const { return summary_; }

private:
    QString output_;
    QtDialogProvider real_;
    QString summary_;
};

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const QStringList arguments = QApplication::arguments();
    const bool extract = arguments.value(1) == QLatin1String("extract");
    const bool saveAs = arguments.value(1) == QLatin1String("save-as");
    if (!(extract && arguments.size() == 4) &&
        !(saveAs && (arguments.size() == 4 || arguments.size() == 5)))
        fail(QStringLiteral(
            "usage: tarnvik_window_extract extract ARCHIVE OUT | save-as ARCHIVE OUT [PATTERN]"));
    QDir().mkpath(arguments[3]);
    BatchDialogs dialogs(QDir(arguments[3]).absolutePath());
    TFormMain form(dialogs);
    form.show();
    form.openArchiveFile(arguments[2]);
    QApplication::processEvents();
    if (extract) {
        form.miExtract1Click();
        if (!dialogs.summary().contains(QLatin1String(" 0 failed.")))
            fail(dialogs.summary());
        return 0;
    }
    form.miFind1Click();
    form.findField()->setText(arguments.value(4, QStringLiteral("*")));
    QApplication::processEvents();
    form.listSelection()->select(
        QItemSelection(form.listModel()->index(0, 0),
                       form.listModel()->index(form.listModel()->rowCount() - 1, 0)),
        QItemSelectionModel::Select | QItemSelectionModel::Rows);
    form.miSaveAs1Click();
    if (!dialogs.summary().isEmpty())
        fail(dialogs.summary());
    return 0;
}
