/*
 * Shows an entry's path, size and offset in read-only fields and computes its SHA-256 on request.
 * computeHash starts hashInto on a worker thread, which passes its progress and one HashOutcome
 * through a QPromise to the watcher hashing_, whose finished signal brings showOutcome onto the
 * dialog's own thread. A cancel goes the other way: it marks the future, and the worker sees the
 * mark at its next report and ends without a result. For a comparison, showComparedHashes puts two
 * given hashes where the computed one would go.
 */
#include "PropertiesDialog.h"

#include "EntryText.h"
#include "ErrorBox.h"
#include "PlainText.h"
#include "archive/ArchiveError.h"
#include "archive/ArchiveFile.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPromise>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

namespace tarnvik::ui {

namespace {

// The progress bar counts thousandths: an entry's size does not fit an int.
constexpr int ProgressSteps = 1000;

QString pastTheEnd() {
    return QCoreApplication::translate(
        "tarnvik::ui::PropertiesDialog",
        "The entry runs past the end of the archive, so it has no hash.");
}

// Runs on a worker thread and touches nothing of the dialog, which may be
// gone before it ends.
void hashInto(QPromise<HashOutcome>& promise, const std::shared_ptr<const ArchiveFile>& file,
              const TEntryLocation& location) {
    promise.setProgressRange(0, ProgressSteps);
    HashOutcome outcome;
    try {
        outcome.hash = hashEntry(*file, location, [&](std::uint64_t done) {
            // Scales bytes to the bar's steps: 512 of 2048 bytes done gives 512 * 1000 / 2048 =
            // 250. The value returned below carries a cancel to hashEntry.
            promise.setProgressValue(static_cast<int>(done * ProgressSteps / location.Size));
            return !promise.isCanceled();
        });
    } catch (const HashCancelled&) {
        // No result is added, and showOutcome takes a finished future without one as cancelled.
        return;
    } catch (const ArchiveError& error) {
        // Without a reason from the system, a failed read is a short one:
        // the archive ended (it may have shrunk since it was opened).
        outcome.problem =
            error.kind() == ArchiveError::Kind::Read && !error.reason()
                ? pastTheEnd()
                : shownText(QString::fromStdString(error.withReason())) + QLatin1Char('.');
    } catch (const std::exception& error) {
        // Caught here because an exception that left the worker would leave no result either, and
        // the failure would be shown as "Cancelled."
        outcome.problem = errorText(error);
    }
    promise.addResult(std::move(outcome));
}

// Tests find the field by its English name; a screen reader says it in the
// user's language.
QLineEdit* readOnlyField(const char* name, const QString& text) {
    // `name` stays in English up to here: callers only mark it for translation, so it can serve
    // both as the object name and as the key of the translated one.
    auto* field = new QLineEdit(text);
    field->setObjectName(QLatin1String(name));
    field->setAccessibleName(QCoreApplication::translate("tarnvik::ui::PropertiesDialog", name));
    field->setReadOnly(true);
    return field;
}

QLineEdit* hashField(const char* name, const QString& text) {
    QLineEdit* field = readOnlyField(name, text);
    field->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    // Wide enough to show a whole hash without scrolling: two hex digits a byte, so 64 for the 32
    // bytes of a SHA-256, and four average characters to spare for the field's edges.
    field->setMinimumWidth(
        field->fontMetrics().horizontalAdvance(QString(2 * Sha256().size(), QLatin1Char('0'))) +
        4 * field->fontMetrics().averageCharWidth());
    return field;
}

} // namespace

PropertiesDialog::PropertiesDialog(std::shared_ptr<const ArchiveFile> file, const QString& name,
                                   const QString& path, const TEntryLocation& location,
                                   QWidget* parent)
    : QDialog(parent), file_(std::move(file)), location_(location) {
    setObjectName(QStringLiteral("PropertiesDialog"));
    setWindowTitle(titleText(tr("Properties - %1").arg(shownText(name))));

    hashField_ = hashField(QT_TRANSLATE_NOOP("tarnvik::ui::PropertiesDialog", "SHA-256"), {});

    auto* fields = new QFormLayout;
    fields_ = fields;
    fields->addRow(
        tr("&Path:"),
        readOnlyField(QT_TRANSLATE_NOOP("tarnvik::ui::PropertiesDialog", "Path"), shownText(path)));
    fields->addRow(tr("&Size:"),
                   readOnlyField(QT_TRANSLATE_NOOP("tarnvik::ui::PropertiesDialog", "Size"),
                                 sizeText(location.Size)));
    fields->addRow(tr("&Offset:"),
                   readOnlyField(QT_TRANSLATE_NOOP("tarnvik::ui::PropertiesDialog", "Offset"),
                                 offsetText(location.Offset)));
    fields->addRow(tr("SHA-&256:"), hashField_);

    computeButton_ = new QPushButton(tr("&Compute SHA-256"));
    computeButton_->setObjectName(QStringLiteral("ComputeButton"));
    connect(computeButton_, &QPushButton::clicked, this, &PropertiesDialog::computeHash);
    progress_ = new QProgressBar;
    progress_->setAccessibleName(tr("SHA-256 progress"));
    progress_->setRange(0, ProgressSteps);
    cancelButton_ = new QPushButton(tr("Cancel"));
    cancelButton_->setObjectName(QStringLiteral("CancelButton"));
    connect(cancelButton_, &QPushButton::clicked, this, &PropertiesDialog::cancelHash);
    hashRow_ = new QHBoxLayout;
    hashRow_->addWidget(computeButton_);
    hashRow_->addWidget(progress_, 1);
    hashRow_->addWidget(cancelButton_);
    hashRow_->addStretch();
    fields->addRow(QString(), hashRow_);

    hashNote_ = newPlainLabel();
    hashNote_->setObjectName(QStringLiteral("HashNote"));
    hashNote_->setWordWrap(true);
    hashNote_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    fields->addRow(QString(), hashNote_);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addStretch();
    layout->addWidget(buttons);

    // Both connections are made before any future is set, so no signal of a run can be missed.
    connect(&hashing_, &QFutureWatcherBase::progressValueChanged, progress_,
            &QProgressBar::setValue);
    connect(&hashing_, &QFutureWatcherBase::finished, this, &PropertiesDialog::showOutcome);
    // Must come after the layouts have given the widgets their parent: a button shown without one
    // would open as a window of its own.
    setHashing(false);
    // Known at once from the archive's length; no read needed to say so.
    if (std::uint64_t{location.Offset} + location.Size > file_->size()) {
        // An entry of 200 bytes at offset 900 would end at 1100, past an archive of 1000 bytes;
        // one that ends at exactly 1000 is still offered.
        computeButton_->setEnabled(false);
        hashNote_->setText(pastTheEnd());
    }
}

// The worker ends at its next progress report; waiting for it keeps the
// archive file from being read after the dialog is gone.
PropertiesDialog::~PropertiesDialog() {
    hashing_.cancel();
    hashing_.waitForFinished();
}

// The hash here is known already, so the field shows it in place of the
// button that computes it, named as one side of the two.
void PropertiesDialog::showComparedHashes(const QString& here, const QString& other,
                                          const QString& otherName) {
    const char* hereName = QT_TR_NOOP("SHA-256 here");
    hashField_->setObjectName(QLatin1String(hereName));
    hashField_->setAccessibleName(tr(hereName));
    hashField_->setText(here);
    qobject_cast<QLabel*>(fields_->labelForField(hashField_))->setText(tr("SHA-256 &here:"));
    fields_->setRowVisible(hashRow_, false);
    QLineEdit* otherField = hashField(QT_TR_NOOP("SHA-256 in the other archive"), other);
    // The buddy set below makes the label read "&" as a shortcut mark, so those in the archive's
    // name are doubled first.
    QLabel* otherLabel =
        newPlainLabel(tr("SHA-256 in %1:").arg(literalAmpersands(shownText(otherName))));
    // addRow sets the buddy itself when given a string, but a label made by hand needs it set.
    otherLabel->setBuddy(otherField);
    int row = 0;
    // Path, size and offset fill rows 0 to 2, so the hash is in row 3 and the other one goes into
    // row 4.
    fields_->getWidgetPosition(hashField_, &row, nullptr);
    fields_->insertRow(row + 1, otherLabel, otherField);
}

// Close, Escape and the window's own close button all end here. The cancel does not wait for the
// worker; the destructor does.
void PropertiesDialog::done(int result) {
    cancelHash();
    QDialog::done(result);
}

void PropertiesDialog::computeHash() {
    hashField_->clear();
    hashNote_->clear();
    progress_->setValue(0);
    setHashing(true);
    // setHashing has just hidden the button that was clicked, so the focus is moved to the one
    // that can be used next.
    cancelButton_->setFocus();
    // The worker gets its own copies of the shared pointer and the location, so it needs nothing
    // from the dialog.
    hashing_.setFuture(QtConcurrent::run(hashInto, file_, location_));
}

// Only asks for the end: the row changes back in showOutcome, once the worker has stopped.
void PropertiesDialog::cancelHash() {
    hashing_.cancel();
}

void PropertiesDialog::showOutcome() {
    setHashing(false);
    // A cancel that comes just after the hash was added still counts as a cancel. The count is
    // checked because result() needs a result to be there.
    if (hashing_.isCanceled() || hashing_.future().resultCount() == 0) {
        hashNote_->setText(tr("Cancelled."));
        computeButton_->setFocus();
        return;
    }
    const HashOutcome outcome = hashing_.result();
    if (outcome.hash) {
        hashField_->setText(QString::fromStdString(toHex(*outcome.hash)));
        // The hash is final, so it is not offered again; after a cancel or a failure the button
        // stays enabled for another try.
        computeButton_->setEnabled(false);
        hashField_->setFocus();
    } else {
        hashNote_->setText(outcome.problem);
        computeButton_->setFocus();
    }
}

// The button and the progress with its Cancel share one row and are never shown together, so a
// second run cannot be clicked while one is going.
void PropertiesDialog::setHashing(bool hashing) {
    computeButton_->setVisible(!hashing);
    progress_->setVisible(hashing);
    cancelButton_->setVisible(hashing);
}

} // namespace tarnvik::ui
