#include "DialogScript.h"

#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QProgressDialog>
#include <QWidget>
#include <algorithm>

namespace tarnvik::ui::test {

namespace {

constexpr int PollMs = 10;
constexpr qint64 GiveUpMs = 10000;

} // namespace

DialogScript::DialogScript() {
    timer_.setInterval(PollMs);
    connect(&timer_, &QTimer::timeout, this, &DialogScript::poll);
    timer_.start();
}

DialogScript& DialogScript::then(Step step) {
    steps_.push_back(std::move(step));
    return *this;
}

QStringList DialogScript::faults() const {
    QStringList all = faults_;
    if (!steps_.empty())
        all.push_back(QStringLiteral("%1 dialog(s) never shown").arg(steps_.size()));
    return all;
}

void DialogScript::poll() {
    QWidget* modal = QApplication::activeModalWidget();
    // A progress dialog asks nothing: the work it shows goes on under it.
    if (!modal || !modal->isVisible() || qobject_cast<QProgressDialog*>(modal))
        return;
    // A dialog already answered can show again for a moment: Qt's question
    // before replacing a file closes before the file dialog under it does.
    const auto seen =
        std::find_if(handled_.begin(), handled_.end(),
                     [modal](const Handled& handled) { return handled.dialog == modal; });
    if (seen != handled_.end()) {
        if (seen->since.elapsed() > GiveUpMs) {
            faults_.push_back(QStringLiteral("left open: ") + modal->metaObject()->className());
            seen->since.start();
            if (auto* dialog = qobject_cast<QDialog*>(modal))
                dialog->reject();
        }
        return;
    }
    std::erase_if(handled_, [](const Handled& handled) { return !handled.dialog; });
    handled_.push_back({modal, {}});
    handled_.back().since.start();
    if (steps_.empty()) {
        const auto* box = qobject_cast<QMessageBox*>(modal);
        faults_.push_back(QStringLiteral("not expected: %1 %2")
                              .arg(QLatin1String(modal->metaObject()->className()),
                                   box ? box->text() : modal->windowTitle()));
        return;
    }
    // Run apart from the poll: a step that opens a dialog of its own (Qt's
    // question before replacing a file) waits inside it for the next poll.
    QTimer::singleShot(0, this, [step = std::move(steps_.front()), dialog = QPointer(modal)] {
        if (dialog)
            step(*dialog);
    });
    steps_.pop_front();
}

} // namespace tarnvik::ui::test
