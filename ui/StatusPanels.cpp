/*
 * Writes the status bar's texts. The constructor gets the bar with its three fixed labels, and
 * showStart(), showNode() and showFound() each set or clear all three, so nothing of an earlier
 * state stays behind. The comparison label is separate: it exists only while there is text for it,
 * and those three methods leave it alone.
 */
#include "StatusPanels.h"

#include "EntryText.h"
#include "EntryViews.h"
#include "PlainText.h"

#include <QCoreApplication>
#include <QLabel>
#include <QStatusBar>

namespace tarnvik::ui {

// newStatusBar() fills the array, so panels_ must stay declared before bar_; the other way round,
// its own initialiser would null the pointers again.
StatusPanels::StatusPanels() : bar_(newStatusBar(panels_)) {}

QString StatusPanels::text(int panel) const {
    // at() throws for a panel outside 0 to 2; -1 becomes a huge index and throws too.
    return panels_.at(static_cast<std::size_t>(panel))->text();
}

void StatusPanels::showStart() {
    panels_[0]->setText(QCoreApplication::translate("StatusPanels", "Name"));
    panels_[1]->setText(QCoreApplication::translate("StatusPanels", "Size"));
    panels_[2]->clear();
}

void StatusPanels::showNode(const EntryTree& tree, NodeId node) {
    panels_[0]->setText(
        QCoreApplication::translate("StatusPanels", "Name: %1").arg(shownName(tree.text(node))));
    if (const TEntryLocation* location = tree.location(node)) {
        panels_[1]->setText(
            QCoreApplication::translate("StatusPanels", "Size: %1").arg(sizeText(location->Size)));
        panels_[2]->setText(QCoreApplication::translate("StatusPanels", "Offset: %1")
                                .arg(offsetText(location->Offset)));
        return;
    }
    panels_[1]->setText(
        QCoreApplication::translate("StatusPanels", "Element(s): %1").arg(tree.childCount(node)));
    panels_[2]->clear();
}

void StatusPanels::showFound(int count) {
    panels_[0]->setText(QCoreApplication::translate("StatusPanels", "Found: %1").arg(count));
    panels_[1]->clear();
    panels_[2]->clear();
}

void StatusPanels::showComparison(const QString& text, const QString& detail) {
    if (text.isEmpty()) {
        // Deleting the label also takes it out of the bar; the null pointer then makes the next
        // text build a new one.
        delete comparison_;
        comparison_ = nullptr;
        return;
    }
    if (!comparison_) {
        comparison_ = newPlainLabel();
        comparison_->setObjectName(QStringLiteral("ComparisonCounts"));
        // The counts take what room the window has; they never widen it.
        comparison_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        bar_->addWidget(comparison_, 1);
    }
    comparison_->setText(text);
    // The tooltip shows what the panel has no room for; a screen reader
    // reads the text itself, not the tooltip's markup.
    const QString whole = text + QLatin1Char('\n') + detail;
    comparison_->setToolTip(toolTipText(whole));
    comparison_->setAccessibleDescription(whole);
}

} // namespace tarnvik::ui
