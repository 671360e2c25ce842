#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <deque>
#include <functional>
#include <vector>

class QWidget;

namespace tarnvik::ui::test {

// Answers the real modal dialogs as they open, one step per dialog in the
// order they show, from inside the event loop each one runs. A dialog that
// no step expects, or that a step leaves open, is closed after a while and
// reported, so that a test fails instead of hanging.
class DialogScript : public QObject {
    Q_OBJECT

public:
    using Step = std::function<void(QWidget& dialog)>;

    DialogScript();

    DialogScript& then(Step step);
    // What went wrong: dialogs nobody expected, dialogs left open, steps
    // whose dialog never came.
    QStringList faults() const;

private:
    void poll();

    struct Handled {
        QPointer<QWidget> dialog;
        QElapsedTimer since;
    };

    std::deque<Step> steps_;
    std::vector<Handled> handled_;
    QTimer timer_;
    QStringList faults_;
};

} // namespace tarnvik::ui::test
