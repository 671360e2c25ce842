/*
 * Builds the dialog that shows what a folder replacement would do and holds the user's choices.
 * The constructor lays out three counted lists, the tick buttons, the choice of target and the
 * buttons; the dialog itself writes nothing. The tick state lives in the TickedList model, which
 * the list view, the two tick buttons and the Replace button share. After the dialog is accepted,
 * the caller reads ticked() and inPlace().
 */
#include "FolderReplacementDialog.h"

#include "EntryText.h"
#include "ErrorBox.h"
#include "PlainText.h"
#include "TickedList.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QRadioButton>
#include <QStringListModel>
#include <QVBoxLayout>

namespace tarnvik::ui {

namespace {

// Keeps the order and gives one line per item, so a row in the list has the same index as its
// entry in the preview.
QStringList shownLines(const QStringList& items) {
    QStringList lines;
    lines.reserve(items.size());
    for (const QString& item : items)
        lines.push_back(shownText(item));
    return lines;
}

// A list under a caption that counts it; the caption is the list's buddy, so
// that a screen reader names the list by it and Alt+letter reaches it. Each
// item is one line. A view on the model, no item objects: an archive of a
// million entries lists them all.
QListView* addList(QVBoxLayout& layout, const QString& caption, QAbstractItemModel* model,
                   const char* name) {
    // The count is taken once, so the model must be filled before it is passed in.
    auto* label = new QLabel(caption.arg(model->rowCount()));
    auto* list = new QListView;
    list->setObjectName(QLatin1String(name));
    // setModel does not take ownership; with the list as parent, the model is deleted along with
    // it.
    model->setParent(list);
    list->setModel(model);
    // Lets the view take one item's size for all, instead of measuring every row of a long list.
    list->setUniformItemSizes(true);
    // A QStringListModel's items are editable by default, and a double-click would open an editor
    // on them.
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The "&" marks the shortcut letter in the label but would be plain text in an accessible
    // name: "Entries to &replace (3):" becomes "Entries to replace (3):".
    list->setAccessibleName(label->text().remove(QLatin1Char('&')));
    label->setBuddy(list);
    layout.addWidget(label);
    layout.addWidget(list);
    return list;
}

void addList(QVBoxLayout& layout, const QString& caption, const QStringList& items,
             const char* name) {
    addList(layout, caption, new QStringListModel(shownLines(items)), name);
}

QPushButton* addTickButton(QHBoxLayout& layout, const QString& text, const char* name) {
    auto* button = new QPushButton(text);
    button->setObjectName(QLatin1String(name));
    // A push button in a dialog is auto-default, and would take over Enter from Replace when
    // focused.
    button->setAutoDefault(false);
    layout.addWidget(button);
    return button;
}

} // namespace

FolderReplacementDialog::FolderReplacementDialog(const FolderReplacementPreview& preview,
                                                 const QString& backupPath, QWidget* parent)
    : QDialog(parent) {
    setWindowTitle(tr("%1 - Replace from Folder").arg(applicationTitle()));
    auto* layout = new QVBoxLayout(this);
    // Each entry to replace is ticked; the user unticks those whose file
    // is older than the entry, such as one replaced since the folder was
    // extracted.
    toReplace_ = new TickedList(shownLines(preview.replaced));
    QListView* replacedList =
        addList(*layout, tr("Entries to &replace (%1):"), toReplace_, "replacedList");
    replacedList->setSelectionMode(QAbstractItemView::SingleSelection);
    auto* ticks = new QHBoxLayout;
    connect(addTickButton(*ticks, tr("Select &All"), "selectAll"), &QPushButton::clicked,
            toReplace_, [this] { toReplace_->tickAll(true); });
    connect(addTickButton(*ticks, tr("Select N&one"), "selectNone"), &QPushButton::clicked,
            toReplace_, [this] { toReplace_->tickAll(false); });
    ticks->addStretch();
    layout->addLayout(ticks);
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
    // Button text reads "&" as a shortcut mark, so the path goes through literalAmpersands before
    // it joins the caption, whose own "&" has to keep working.
    inPlace_ = new QRadioButton(
        tr("&In place, keeping the old archive as %1")
            .arg(literalAmpersands(shownText(QDir::toNativeSeparators(backupPath)))));
    inPlace_->setObjectName(QStringLiteral("inPlace"));
    inPlace_->setChecked(true);
    // Radio buttons with the same parent exclude each other, so choosing this one unchecks
    // inPlace_, and inPlace() needs to look at that one alone.
    auto* copy = new QRadioButton(tr("Into a &copy, chosen next"));
    copy->setObjectName(QStringLiteral("intoCopy"));
    layout->addWidget(inPlace_);
    layout->addWidget(copy);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Cancel);
    QPushButton* replace = buttons->addButton(tr("Re&place"), QDialogButtonBox::AcceptRole);
    replace->setObjectName(QStringLiteral("replaceButton"));
    replace->setDefault(true);
    // Set once by hand for the opening state, then again at each tickedChanged: with nothing
    // ticked, Replace cannot be pressed.
    replace->setEnabled(toReplace_->tickedCount() > 0);
    connect(toReplace_, &TickedList::tickedChanged, replace,
            [this, replace] { replace->setEnabled(toReplace_->tickedCount() > 0); });
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

// The reference comes from the model, which goes with the dialog; copy the ticks if they are
// needed for longer.
const std::vector<bool>& FolderReplacementDialog::ticked() const {
    return toReplace_->ticked();
}

bool FolderReplacementDialog::inPlace() const {
    return inPlace_->isChecked();
}

} // namespace tarnvik::ui
