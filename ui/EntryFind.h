#pragma once

#include "archive/EntryFinder.h"

#include <QObject>
#include <memory>

class QLineEdit;

namespace tarnvik::ui {

class EntryListModel;

// Edit > Find...: a field above the list whose text filters the whole
// archive into the list as it is typed. Tells the window when the list shows
// what was found, and when the find is over (the field emptied or Escape).
class EntryFind : public QObject {
    Q_OBJECT

public:
    // The tree and the list must outlive the find.
    EntryFind(const EntryTree& tree, EntryListModel& list, QObject* parent = nullptr);

    QLineEdit* field() const { return field_; }
    bool isShown() const;
    // Shows the field with its text selected, to type over.
    void begin();
    // Hidden, the field is empty, so that the next find starts afresh.
    void hide();
    // The names found belong to the archive that is let go.
    void forgetArchive() { finder_.reset(); }

signals:
    void found();
    void emptied();
    void escaped();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void textChanged(const QString& text);

    const EntryTree& tree_;
    EntryListModel& list_;
    QLineEdit* field_;
    // Made at the first find in an archive, as it folds every name once.
    std::unique_ptr<EntryFinder> finder_;
};

} // namespace tarnvik::ui
