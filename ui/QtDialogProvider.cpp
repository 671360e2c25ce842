#include "QtDialogProvider.h"

#include "ErrorBox.h"

#include <QElapsedTimer>
#include <QFileDialog>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPointer>
#include <QProgressDialog>
#include <QPushButton>

namespace tarnvik::ui {

namespace {

// "description|pattern|..." as Qt's "description (pattern)" entries. "*.*"
// means every file, as on Windows, not only names with a dot.
QStringList nameFilters(const QString& filter) {
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString pattern =
            parts[i + 1] == QLatin1String("*.*") ? QStringLiteral("*") : parts[i + 1];
        filters.push_back(QStringLiteral("%1 (%2)").arg(parts[i], pattern));
    }
    return filters;
}

// Shows itself only once the extraction has taken about a second, so short
// ones do not flash a dialog.
class DialogProgress : public ExtractionProgress {
public:
    DialogProgress(QWidget* parent, int files, quint64 bytes)
        : parent_(parent), files_(files), bytes_(bytes) {
        clock_.start();
    }
    ~DialogProgress() override { delete dialog_; }
    DialogProgress(const DialogProgress&) = delete;
    DialogProgress& operator=(const DialogProgress&) = delete;

    void advance(int filesDone, quint64 bytesDone) override {
        if (!dialog_ && clock_.elapsed() < ShowAfterMs)
            return;
        if (!dialog_)
            open();
        dialog_->setLabelText(QStringLiteral("Saved %1 of %2 files, %3 of %4 bytes")
                                  .arg(filesDone)
                                  .arg(files_)
                                  .arg(bytesDone)
                                  .arg(bytes_));
        dialog_->setValue(bytes_ ? static_cast<int>(bytesDone * Steps / bytes_)
                                 : filesDone * Steps / std::max(files_, 1));
        QCoreApplication::processEvents();
    }

    bool canceled() const override { return dialog_ && dialog_->wasCanceled(); }

private:
    static constexpr qint64 ShowAfterMs = 1000;
    static constexpr int Steps = 1000;

    void open() {
        dialog_ = new QProgressDialog(parent_);
        dialog_->setWindowTitle(QGuiApplication::applicationDisplayName());
        dialog_->setWindowModality(Qt::WindowModal);
        dialog_->setAutoReset(false);
        dialog_->setAutoClose(false);
        dialog_->setMinimumDuration(0);
        dialog_->setRange(0, Steps);
        dialog_->show();
    }

    QWidget* parent_;
    int files_;
    quint64 bytes_;
    QElapsedTimer clock_;
    QPointer<QProgressDialog> dialog_;
};

} // namespace

std::optional<OpenChoice> QtDialogProvider::openArchive(QWidget* parent,
                                                        const OpenDialogSettings& settings) {
    const QStringList filters = nameFilters(settings.filter);
    QFileDialog dialog(parent);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    dialog.setNameFilters(filters);
    if (settings.filterIndex >= 1 && settings.filterIndex <= filters.size())
        dialog.selectNameFilter(filters[settings.filterIndex - 1]);
    if (!settings.initialFolder.isEmpty())
        dialog.setDirectory(settings.initialFolder);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    const qsizetype chosen = filters.indexOf(dialog.selectedNameFilter());
    return OpenChoice{dialog.selectedFiles().front(),
                      chosen < 0 ? settings.filterIndex : static_cast<int>(chosen) + 1};
}

std::optional<QString> QtDialogProvider::saveFileName(QWidget* parent,
                                                      const QString& proposedName) {
    QFileDialog dialog(parent);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.selectFile(proposedName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().front();
}

ReplaceAnswer QtDialogProvider::askReplace(QWidget* parent, const QString& path) {
    QMessageBox box(QMessageBox::Question, QGuiApplication::applicationDisplayName(),
                    QStringLiteral("%1 already exists.\nDo you want to replace it?").arg(path),
                    QMessageBox::NoButton, parent);
    QPushButton* replace = box.addButton(QStringLiteral("&Replace"), QMessageBox::YesRole);
    QPushButton* replaceAll = box.addButton(QStringLiteral("Replace &All"), QMessageBox::YesRole);
    QPushButton* skip = box.addButton(QStringLiteral("&Skip"), QMessageBox::NoRole);
    QPushButton* cancel = box.addButton(QMessageBox::Cancel);
    box.setDefaultButton(skip);
    box.setEscapeButton(cancel);
    box.exec();
    if (box.clickedButton() == replace)
        return ReplaceAnswer::Replace;
    if (box.clickedButton() == replaceAll)
        return ReplaceAnswer::ReplaceAll;
    if (box.clickedButton() == skip)
        return ReplaceAnswer::Skip;
    return ReplaceAnswer::Cancel;
}

void QtDialogProvider::showError(QWidget* parent, const QString& text) {
    showErrorBox(parent, text);
}

void QtDialogProvider::showWarning(QWidget* parent, const QString& text) {
    QMessageBox::warning(parent, QGuiApplication::applicationDisplayName(), text);
}

std::unique_ptr<ExtractionProgress> QtDialogProvider::beginProgress(QWidget* parent, int files,
                                                                    quint64 bytes) {
    return std::make_unique<DialogProgress>(parent, files, bytes);
}

} // namespace tarnvik::ui
