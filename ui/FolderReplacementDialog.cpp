#include "FolderReplacementDialog.h"

#include "EntryText.h"
#include "ErrorBox.h"
#include "PlainText.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QRadioButton>
#include <QStringListModel>
#include <QVBoxLayout>

namespace tarnvik::ui {

namespace {

// A list under a caption that counts it; the caption is the list's buddy, so
// that a screen reader names the list by it and Alt+letter reaches it. Each
// item is one line.
void addList(QVBoxLayout& layout, const QString& caption, const QStringList& items,
             const char* name) {
    auto* label = new QLabel(caption.arg(items.size()));
    QStringList lines;
    lines.reserve(items.size());
    for (const QString& item : items)
        lines.push_back(shownText(item));
    // A view on the strings, no item objects: an archive of a million
    // entries lists them all.
    auto* list = new QListView;
    list->setObjectName(QLatin1String(name));
    list->setModel(new QStringListModel(lines, list));
    list->setUniformItemSizes(true);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setAccessibleName(label->text().remove(QLatin1Char('&')));
    label->setBuddy(list);
    layout.addWidget(label);
    layout.addWidget(list);
}

} // namespace

FolderReplacementDialog::FolderReplacementDialog(const FolderReplacementPreview& preview,
                                                 const QString& backupPath, QWidget* parent)
    : QDialog(parent) {
    setWindowTitle(tr("%1 - Replace from Folder").arg(applicationTitle()));
    auto* layout = new QVBoxLayout(this);
    addList(*layout, tr("Entries to &replace (%1):"), preview.replaced, "replacedList");
    addList(*layout, tr("The &same, left alone (%1):"), preview.same, "sameList");
    addList(*layout, tr("Files with &no entry, not added (%1):"), preview.withoutEntry,
            "withoutEntryList");
    if (preview.withoutFile > 0) {
        auto* missing =
            new QLabel(preview.withoutFile == 1
                           ? tr("1 entry has no file in the folder and stays as it is.")
                           : tr("%1 entries have no file in the folder and stay as they are.")
                                 .arg(preview.withoutFile));
        missing->setObjectName(QStringLiteral("withoutFileNote"));
        layout->addWidget(missing);
    }
    inPlace_ = new QRadioButton(
        tr("&In place, keeping the old archive as %1")
            .arg(literalAmpersands(shownText(QDir::toNativeSeparators(backupPath)))));
    inPlace_->setObjectName(QStringLiteral("inPlace"));
    inPlace_->setChecked(true);
    auto* copy = new QRadioButton(tr("Into a &copy, chosen next"));
    copy->setObjectName(QStringLiteral("intoCopy"));
    layout->addWidget(inPlace_);
    layout->addWidget(copy);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Cancel);
    QPushButton* replace = buttons->addButton(tr("Re&place"), QDialogButtonBox::AcceptRole);
    replace->setObjectName(QStringLiteral("replaceButton"));
    replace->setDefault(true);
    replace->setEnabled(!preview.replaced.isEmpty());
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

bool FolderReplacementDialog::inPlace() const {
    return inPlace_->isChecked();
}

} // namespace tarnvik::ui
