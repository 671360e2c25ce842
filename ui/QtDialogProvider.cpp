#include "QtDialogProvider.h"

#include "EntryText.h"
#include "ErrorBox.h"
#include "PlainText.h"
#include "ProgressDialogLook.h"
#include "ReplaceDialog.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QLayout>
#include <QMessageBox>
#include <QPointer>
#include <QProgressDialog>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>

namespace tarnvik::ui {

namespace {

// Where Qt's file dialogs look for the user's settings: below a file, so no
// folder, file or lock file can ever be made there, whoever runs the program.
const QString NoSettingsFolder = QStringLiteral("/dev/null");

// Shows itself only once writing has taken `delay`, so short extractions do
// not flash a dialog. Time spent on questions does not count. It is repainted
// at most every RepaintInterval: painting and handling events after every one
// of many small files would take longer than writing them.
class DialogProgress : public ExtractionProgress {
public:
    DialogProgress(QWidget* parent, int files, quint64 bytes, std::chrono::milliseconds delay)
        : parent_(parent), files_(files), bytes_(bytes), delay_(delay) {
        clock_.start();
    }
    ~DialogProgress() override { delete dialog_; }
    DialogProgress(const DialogProgress&) = delete;
    DialogProgress& operator=(const DialogProgress&) = delete;

    void advance(FileCount passed, FileCount saved) override {
        passed_ = passed;
        saved_ = saved;
        if (!dialog_) {
            if (std::chrono::milliseconds(clock_.elapsed() - pausedMs_) < delay_)
                return;
            create();
        } else if (std::chrono::milliseconds(sinceRepaint_.elapsed()) < RepaintInterval) {
            return;
        }
        repaint();
    }

    bool canceled() const override { return dialog_ && dialog_->wasCanceled(); }

    // The question is asked over the progress as it stands.
    void pause() override {
        pausedAt_ = clock_.elapsed();
        if (dialog_)
            repaint();
    }

    // The window is repainted where the question's box was, before writing
    // goes on.
    void resume() override {
        pausedMs_ += clock_.elapsed() - pausedAt_;
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }

private:
    static constexpr std::chrono::milliseconds RepaintInterval{100};
    static constexpr int Steps = 1000;

    // Files and bytes weigh alike: a bar of bytes alone stands still through
    // thousands of small files after one big one, a bar of files alone
    // through one big file.
    int value() const {
        const double files = static_cast<double>(passed_.files) / std::max(files_, 1);
        if (bytes_ == 0)
            return static_cast<int>(files * Steps);
        const double bytes = static_cast<double>(passed_.bytes) / static_cast<double>(bytes_);
        return static_cast<int>((files + bytes) / 2 * Steps);
    }

    QString labelText(FileCount saved) const {
        return QCoreApplication::translate("tarnvik::ui::QtDialogProvider",
                                           "Saved %1 of %2 files, %3 of %4 bytes")
            .arg(saved.files)
            .arg(files_)
            .arg(saved.bytes)
            .arg(bytes_);
    }

    void repaint() {
        dialog_->setLabelText(labelText(saved_));
        if (!dialog_->isVisible())
            showCentred();
        dialog_->setValue(value());
        QCoreApplication::processEvents();
        sinceRepaint_.start();
    }

    // Sized for the counts at their end, the longest they get.
    void create() {
        dialog_ = new QProgressDialog(parent_);
        setProgressDialogLook(*dialog_, labelText({files_, bytes_}));
        dialog_->setWindowModality(Qt::WindowModal);
        dialog_->setAutoReset(false);
        dialog_->setAutoClose(false);
        dialog_->setMinimumDuration(0);
        dialog_->setRange(0, Steps);
    }

    // Centred on the window, and wholly on its screen, title bar included.
    // Its frame is taken to be as wide as the window's.
    void showCentred() {
        const QWidget* window = parent_->window();
        const QRect outer = window->frameGeometry();
        const QRect inner = window->geometry();
        const QMargins frameMargins(inner.left() - outer.left(), inner.top() - outer.top(),
                                    outer.right() - inner.right(), outer.bottom() - inner.bottom());
        QRect client(QPoint(), dialog_->size());
        client.moveCenter(inner.center());
        QRect frame = client.marginsAdded(frameMargins);
        if (const QScreen* screen = window->screen()) {
            const QRect area = screen->availableGeometry();
            frame.moveLeft(std::clamp(frame.left(), area.left(),
                                      std::max(area.left(), area.right() - frame.width() + 1)));
            frame.moveTop(std::clamp(frame.top(), area.top(),
                                     std::max(area.top(), area.bottom() - frame.height() + 1)));
        }
        dialog_->setGeometry(frame.marginsRemoved(frameMargins));
        dialog_->show();
    }

    QWidget* parent_;
    int files_;
    quint64 bytes_;
    std::chrono::milliseconds delay_;
    QElapsedTimer clock_;
    QElapsedTimer sinceRepaint_;
    FileCount passed_;
    FileCount saved_;
    qint64 pausedAt_ = 0;
    qint64 pausedMs_ = 0;
    QPointer<QProgressDialog> dialog_;
};

// A box's whole height at most: a summary of thousands of files stays on the
// screen with its button.
int tallestBox(const QWidget* parent) {
    const QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry().height() * 2 / 3 : 0;
}

// Qt's message box grows with its text; where that would pass `tallest`, the
// text scrolls in an area that keeps the box within it.
void scrollIfTall(QMessageBox& box, int tallest) {
    auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    if (!label || tallest <= 0)
        return;
    box.ensurePolished();
    const int around = box.layout()->totalSizeHint().height() - label->sizeHint().height();
    const int room = tallest - around;
    if (label->sizeHint().height() <= room)
        return;
    auto* area = new QScrollArea(&box);
    area->setObjectName(QStringLiteral("messageScrollArea"));
    area->setFrameShape(QFrame::NoFrame);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setWidgetResizable(true);
    delete box.layout()->replaceWidget(label, area);
    area->setWidget(label);
    area->setFixedHeight(std::max(room, label->fontMetrics().height()));
    // The layout's spacing around the area is known only with the area in it.
    const int over = box.layout()->totalMinimumSize().height() - tallest;
    if (over > 0)
        area->setFixedHeight(std::max(room - over, label->fontMetrics().height()));
    area->setMinimumWidth(label->sizeHint().width() +
                          area->verticalScrollBar()->sizeHint().width());
}

// A write's length is not known ahead: the bar moves to and fro until it
// ends. Cancel stops it before the new archive takes its name. It shows at
// once, however short the write: it holds the window, whose archive is
// about to be replaced and opened again, still from the start.
class WritingProgress : public WriteProgress {
public:
    WritingProgress(QWidget* parent, const QString& archivePath)
        : dialog_(QString(), QCoreApplication::translate("tarnvik::ui::QtDialogProvider", "Cancel"),
                  0, 0, parent) {
        dialog_.setLabel(newPlainLabel(
            QCoreApplication::translate("tarnvik::ui::QtDialogProvider", "Writing %1...")
                .arg(shownText(QDir::toNativeSeparators(archivePath)))));
        dialog_.setObjectName(QStringLiteral("WritingProgress"));
        setProgressDialogLook(dialog_, dialog_.labelText());
        dialog_.setWindowModality(Qt::WindowModal);
        dialog_.setAutoReset(false);
        dialog_.setAutoClose(false);
        dialog_.setMinimumDuration(0);
        dialog_.setValue(0);
    }

    void tick() override { dialog_.setValue(0); }
    bool canceled() const override { return dialog_.wasCanceled(); }

private:
    QProgressDialog dialog_;
};

void showMessage(QWidget* parent, QMessageBox::Icon icon, const QString& text) {
    QMessageBox box(icon, applicationTitle(), text, QMessageBox::Ok, parent);
    box.setTextFormat(Qt::PlainText);
    scrollIfTall(box, tallestBox(parent));
    box.exec();
}

} // namespace

// "*.*" means every file, as on Windows, not only names with a dot.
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

std::optional<int> filterPosition(const QString& filter, const QString& reported) {
    const QStringList parts = filter.split(QLatin1Char('|'));
    const QStringList entries = nameFilters(filter);
    for (qsizetype i = 0; i < entries.size(); ++i)
        if (reported == entries[i] || reported == parts[2 * i])
            return static_cast<int>(i) + 1;
    return std::nullopt;
}

QtDialogProvider::QtDialogProvider(std::chrono::milliseconds progressDelay)
    : progressDelay_(progressDelay) {
    for (const auto format : {QSettings::NativeFormat, QSettings::IniFormat})
        QSettings::setPath(format, QSettings::UserScope, NoSettingsFolder);
}

// A dialog that reports no filter of ours leaves the one it started with.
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
    return OpenChoice{dialog.selectedFiles().front(),
                      filterPosition(settings.filter, dialog.selectedNameFilter())
                          .value_or(settings.filterIndex)};
}

// No filter: a backup or a copy of an archive has whatever name it was
// given. The dialog starts beside the archive, where its backups are.
std::optional<QString> QtDialogProvider::chooseOtherArchive(QWidget* parent,
                                                            const QString& archivePath) {
    const QFileInfo archive(archivePath);
    QFileDialog dialog(parent, titleText(QCoreApplication::translate(
                                             "tarnvik::ui::QtDialogProvider", "Compare %1 with")
                                             .arg(shownText(archive.fileName()))));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setDirectory(archive.absolutePath());
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().front();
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

// The folder may be a new one: Qt's dialog offers to make it.
std::optional<QString> QtDialogProvider::chooseFolder(QWidget* parent, const QString& title) {
    const QString folder =
        QFileDialog::getExistingDirectory(parent, title, QString(), QFileDialog::ShowDirsOnly);
    if (folder.isEmpty())
        return std::nullopt;
    return folder;
}

ReplaceAnswer QtDialogProvider::askReplace(QWidget* parent, const QString& path) {
    QMessageBox box(QMessageBox::Question, applicationTitle(),
                    QCoreApplication::translate("tarnvik::ui::QtDialogProvider",
                                                "%1 already exists.\nDo you want to replace it?")
                        .arg(shownPath(path)),
                    QMessageBox::NoButton, parent);
    box.setTextFormat(Qt::PlainText);
    QPushButton* replace =
        box.addButton(QCoreApplication::translate("tarnvik::ui::QtDialogProvider", "&Replace"),
                      QMessageBox::YesRole);
    QPushButton* replaceAll =
        box.addButton(QCoreApplication::translate("tarnvik::ui::QtDialogProvider", "Replace &All"),
                      QMessageBox::YesRole);
    QPushButton* skip = box.addButton(
        QCoreApplication::translate("tarnvik::ui::QtDialogProvider", "&Skip"), QMessageBox::NoRole);
    QPushButton* skipAll =
        box.addButton(QCoreApplication::translate("tarnvik::ui::QtDialogProvider", "S&kip All"),
                      QMessageBox::NoRole);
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
    if (box.clickedButton() == skipAll)
        return ReplaceAnswer::SkipAll;
    return ReplaceAnswer::Cancel;
}

bool QtDialogProvider::askReload(QWidget* parent, const QString& archivePath) {
    QMessageBox box(
        QMessageBox::Warning, applicationTitle(),
        QCoreApplication::translate("tarnvik::ui::QtDialogProvider",
                                    "%1 has changed on disk since it was opened; nothing was read.")
            .arg(QDir::toNativeSeparators(archivePath)),
        QMessageBox::NoButton, parent);
    box.setTextFormat(Qt::PlainText);
    QPushButton* reload =
        box.addButton(QCoreApplication::translate("tarnvik::ui::QtDialogProvider", "&Reload"),
                      QMessageBox::AcceptRole);
    box.setEscapeButton(box.addButton(QMessageBox::Cancel));
    box.setDefaultButton(reload);
    box.exec();
    return box.clickedButton() == reload;
}

std::optional<QString> QtDialogProvider::chooseReplacement(QWidget* parent,
                                                           const QString& entryName) {
    QFileDialog dialog(parent, titleText(QCoreApplication::translate(
                                             "tarnvik::ui::QtDialogProvider", "Replace %1 with")
                                             .arg(shownText(entryName))));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().front();
}

// The copy is chosen once the user has chosen to write one; cancelling the
// save dialog cancels the replacement.
std::optional<ReplaceTarget> QtDialogProvider::confirmReplace(QWidget* parent,
                                                              const ReplaceQuestion& question) {
    ReplaceDialog dialog(question, parent);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    if (dialog.inPlace())
        return ReplaceTarget{.inPlace = true, .copyPath = {}};
    const std::optional<QString> copy =
        saveFileName(parent, QFileInfo(question.archivePath).fileName());
    if (!copy)
        return std::nullopt;
    return ReplaceTarget{.inPlace = false, .copyPath = *copy};
}

std::unique_ptr<WriteProgress> QtDialogProvider::beginWriting(QWidget* parent,
                                                              const QString& archivePath) {
    return std::make_unique<WritingProgress>(parent, archivePath);
}

void QtDialogProvider::showError(QWidget* parent, const QString& text) {
    showErrorBox(parent, text);
}

void QtDialogProvider::showWarning(QWidget* parent, const QString& text) {
    showMessage(parent, QMessageBox::Warning, text);
}

void QtDialogProvider::showInformation(QWidget* parent, const QString& text) {
    showMessage(parent, QMessageBox::Information, text);
}

std::unique_ptr<ExtractionProgress> QtDialogProvider::beginProgress(QWidget* parent, int files,
                                                                    quint64 bytes) {
    return std::make_unique<DialogProgress>(parent, files, bytes, progressDelay_);
}

} // namespace tarnvik::ui
