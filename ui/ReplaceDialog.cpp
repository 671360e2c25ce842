/*
 * Asks whether one entry is to be replaced and where the archive is to be written. The buttons end
 * the dialog through accept() or reject(), so its result says whether to go on, and inPlace() then
 * reads the choice from the radio buttons.
 */
#include "ReplaceDialog.h"

#include "EntryText.h"
#include "ErrorBox.h"
#include "PlainText.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace tarnvik::ui {

// The backup path goes through literalAmpersands because a button takes & in its text as the mark
// of a shortcut key.
ReplaceDialog::ReplaceDialog(const ReplaceQuestion& question, QWidget* parent)
    : QDialog(parent),
      inPlace_(new QRadioButton(
          tr("In &place, keeping a backup at %1")
              .arg(literalAmpersands(shownText(QDir::toNativeSeparators(question.backupPath)))))),
      copy_(new QRadioButton(tr("Into a &copy (choose where next)"))) {
    setObjectName(QStringLiteral("ReplaceDialog"));
    setWindowTitle(applicationTitle());
    // A single arg() call fills all three places in one pass, so an entry named "a%2" is shown as
    // it is and does not take in the archive path.
    auto* text = newPlainLabel(tr("Replace %1 in %2 with %3?")
                                   .arg(shownText(question.entryName),
                                        shownText(QDir::toNativeSeparators(question.archivePath)),
                                        shownText(QDir::toNativeSeparators(question.filePath))));
    text->setWordWrap(true);
    text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    inPlace_->setObjectName(QStringLiteral("InPlace"));
    copy_->setObjectName(QStringLiteral("IntoCopy"));
    // The layout makes both radio buttons children of this dialog, and Qt lets just one of such
    // siblings be checked: picking the copy clears this one.
    inPlace_->setChecked(true);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Cancel);
    QPushButton* replace = buttons->addButton(tr("&Replace"), QDialogButtonBox::AcceptRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(text);
    layout->addWidget(inPlace_);
    layout->addWidget(copy_);
    layout->addWidget(buttons);
    // The dialog knows its default button only once the button is in it.
    replace->setDefault(true);
}

bool ReplaceDialog::inPlace() const {
    return inPlace_->isChecked();
}

} // namespace tarnvik::ui
