/*
 * Switches painting and the hourglass for both views by a count of nested calls, so each begin
 * needs its own end.
 */
#include "BusyViews.h"

#include <QAbstractScrollArea>

namespace tarnvik::ui {

void BusyViews::setWaitCursor(bool wait) {
    if (wait) {
        tree_.viewport()->setCursor(Qt::WaitCursor);
        list_.setCursor(Qt::WaitCursor);
    } else {
        list_.unsetCursor();
        tree_.viewport()->unsetCursor();
    }
}

void BusyViews::begin() {
    setWaitCursor(true);
    if (depth_++ == 0) {
        tree_.setUpdatesEnabled(false);
        list_.setUpdatesEnabled(false);
    }
}

void BusyViews::end() {
    // After two begins the first end leaves depth_ at 1 and returns.
    if (--depth_ > 0)
        return;
    list_.setUpdatesEnabled(true);
    tree_.setUpdatesEnabled(true);
    setWaitCursor(false);
}

} // namespace tarnvik::ui
