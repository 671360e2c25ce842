#pragma once

class QAbstractScrollArea;
class QWidget;

namespace tarnvik::ui {

// The window's busy state: while an operation changes rows, the tree and the
// list show the hourglass and stop painting, so that they are painted once,
// at the end. Operations nest; the outermost ends it.
class BusyViews {
public:
    // Both must outlive this.
    BusyViews(QAbstractScrollArea& tree, QWidget& list) : tree_(tree), list_(list) {}

    void begin();
    void end();
    int depth() const { return depth_; }
    void setWaitCursor(bool wait);

    // Holds the busy state for as long as it lives, so that an error ending
    // an operation ends its busy state too.
    class Scope {
    public:
        explicit Scope(BusyViews& busy) : busy_(busy) { busy_.begin(); }
        ~Scope() { busy_.end(); }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        BusyViews& busy_;
    };

    // The hourglass alone, for an operation that changes no rows: the views
    // go on painting, so that nothing a closed dialog covered stays on the
    // screen.
    class WaitCursor {
    public:
        explicit WaitCursor(BusyViews& busy) : busy_(busy) { busy_.setWaitCursor(true); }
        ~WaitCursor() { busy_.setWaitCursor(false); }
        WaitCursor(const WaitCursor&) = delete;
        WaitCursor& operator=(const WaitCursor&) = delete;

    private:
        BusyViews& busy_;
    };

private:
    QAbstractScrollArea& tree_;
    QWidget& list_;
    int depth_ = 0;
};

} // namespace tarnvik::ui
