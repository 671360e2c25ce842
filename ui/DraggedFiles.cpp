#include "DraggedFiles.h"

#include "DialogProvider.h"
#include "EntryExport.h"
#include "EntryListModel.h"
#include "EntryText.h"
#include "ErrorBox.h"
#include "ExtractionReport.h"
#include "FolderRowDrag.h"
#include "LeftoverDragFolders.h"
#include "LibraryPath.h"
#include "archive/Extraction.h"

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QTemporaryDir>

namespace tarnvik::ui {

namespace {

// Drags of more bytes than this show their progress: writing them out takes
// long enough to be noticed before the drag starts.
constexpr quint64 DragProgressBytes = 4 * 1024 * 1024;

// Progress that is never shown, for drags too small to wait for.
class NoProgress : public ExtractionProgress {
public:
    void advance(FileCount, FileCount) override {}
    bool canceled() const override { return false; }
    void pause() override {}
    void resume() override {}
};

} // namespace

DraggedFiles::DraggedFiles(const Archive& archive, DialogProvider& dialogs, QWidget& window,
                           std::function<bool()> mayRead)
    : archive_(archive), dialogs_(dialogs), window_(window), mayRead_(std::move(mayRead)) {}

DraggedFiles::~DraggedFiles() = default;

// Selected file rows are dragged by the view itself, folder rows by their
// own watcher.
void DraggedFiles::dragFrom(QAbstractItemView& view, EntryListModel& model) {
    view.setDragEnabled(true);
    view.setDragDropMode(QAbstractItemView::DragOnly);
    view.setDefaultDropAction(Qt::CopyAction);
    new FolderRowDrag(view, model);
    model.setDragFiles([this](const std::vector<NodeId>& nodes) { return write(nodes); });
}

QString DraggedFiles::folder() const {
    return folder_ ? folder_->path() : QString();
}

void DraggedFiles::removeAll() {
    folder_.reset();
}

QList<QUrl> DraggedFiles::write(const std::vector<NodeId>& nodes) {
    if (!mayRead_())
        return {};
    try {
        return writeOrThrow(nodes);
    } catch (const std::exception& error) {
        dialogs_.showError(&window_, errorText(error));
        return {};
    }
}

// Each drag gets a folder of its own, so that it never meets the files of an
// earlier drag. Folders arrive with everything below them.
QList<QUrl> DraggedFiles::writeOrThrow(const std::vector<NodeId>& nodes) {
    if (!folder_)
        folder_ = std::make_unique<QTemporaryDir>(dragFolderTemplate());
    if (!folder_->isValid()) {
        dialogs_.showError(&window_,
                           QCoreApplication::translate("DraggedFiles", "Cannot create file %1.\n%2")
                               .arg(shownPath(folder_->path()), shownText(folder_->errorString())));
        return {};
    }
    const QString folder = folder_->filePath(QString::number(++drags_));
    const ExtractionPlan plan = planSiblings(archive_.tree(), nodes);
    NoProgress quiet;
    const std::unique_ptr<ExtractionProgress> shown =
        plan.bytes > DragProgressBytes
            ? dialogs_.beginProgress(&window_, static_cast<int>(plan.files), plan.bytes)
            : nullptr;
    ExtractionReport report(dialogs_, &window_, shown ? *shown : quiet, archive_.tree(), folder,
                            ExtractionReport::OnFailure::Stop);
    const ExtractionSummary summary = extract(archive_, plan, localPath(folder), report);
    if (summary.outputFolderError)
        report.outputFolderFailed(summary.outputFolderError, plan.files);
    if (!report.problems().empty())
        dialogs_.showError(&window_, problemText(report.problems().front()));
    if (summary.cancelled || summary.outputFolderError || !report.problems().empty())
        return {};
    QList<QUrl> urls;
    for (const ExtractionStep& step : plan.steps)
        if (step.depth == 1)
            urls.push_back(QUrl::fromLocalFile(report.fullPath(step.outputName)));
    return urls;
}

} // namespace tarnvik::ui
