#include "EntryFind.h"

#include "EntryListModel.h"
#include "EntryText.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalBlocker>

namespace tarnvik::ui {

EntryFind::EntryFind(const EntryTree& tree, EntryListModel& list, QObject* parent)
    : QObject(parent), tree_(tree), list_(list), field_(new QLineEdit) {
    field_->setObjectName(QStringLiteral("FindField"));
    field_->setAccessibleName(tr("Find"));
    field_->setPlaceholderText(tr("Part of a name, or a pattern with * and ?"));
    field_->setClearButtonEnabled(true);
    field_->installEventFilter(this);
    field_->hide();
    connect(field_, &QLineEdit::textChanged, this, &EntryFind::textChanged);
}

bool EntryFind::isShown() const {
    return field_->isVisible();
}

void EntryFind::begin() {
    field_->show();
    field_->setFocus(Qt::ShortcutFocusReason);
    field_->selectAll();
}

void EntryFind::hide() {
    const QSignalBlocker quiet(field_);
    field_->clear();
    field_->hide();
}

bool EntryFind::eventFilter(QObject* watched, QEvent* event) {
    if (watched == field_ && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        emit escaped();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

// Every key typed filters the whole archive again; the finder makes that
// fast enough on the largest archives for the list to follow the typing.
void EntryFind::textChanged(const QString& text) {
    if (text.isEmpty() || tree_.empty()) {
        emit emptied();
        return;
    }
    if (!finder_)
        finder_ = std::make_unique<EntryFinder>(tree_);
    // A character the archive's code page lacks is in no name.
    const std::optional<std::string> pattern = archiveBytes(text);
    list_.showFound(pattern ? std::span<const NodeId>(finder_->find(*pattern))
                            : std::span<const NodeId>());
    emit found();
}

} // namespace tarnvik::ui
