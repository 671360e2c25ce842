#pragma once

#include "archive/EntryTree.h"

#include <QString>
#include <array>

class QLabel;
class QStatusBar;

namespace tarnvik::ui {

// The status bar's three panels and what they tell: the node chosen, what
// a find found, or the column names before anything is chosen.
class StatusPanels {
public:
    StatusPanels();

    // The bar, for the window's layout to take over.
    QStatusBar* bar() const { return bar_; }
    QString text(int panel) const;

    void showStart();
    // A file's name, size and offset; a folder's name and number of
    // elements.
    void showNode(const EntryTree& tree, NodeId node);
    void showFound(int count);
    // A panel after the three while a comparison is shown, its tooltip the
    // text and `detail` below it; empty text takes it away.
    void showComparison(const QString& text, const QString& detail);

private:
    std::array<QLabel*, 3> panels_{};
    QStatusBar* bar_;
    QLabel* comparison_ = nullptr;
};

} // namespace tarnvik::ui
