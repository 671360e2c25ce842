#pragma once

#include "archive/EntryHash.h"
#include "archive/EntryTree.h"

#include <QDialog>
#include <QFutureWatcher>
#include <QString>
#include <memory>
#include <optional>

class QFormLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace tarnvik {
class ArchiveFile;
}

namespace tarnvik::ui {

// What hashing an entry came to: the hash, or why there is none.
struct HashOutcome {
    std::optional<Sha256> hash;
    QString problem;
};

// Where one file lies in the archive, and its SHA-256 when the user asks for
// it. The hash runs on a worker thread, so the window stays usable; the
// worker holds the archive file itself, so opening another archive or
// closing the window meanwhile takes nothing from under it. Closing the
// dialog cancels the hash.
class PropertiesDialog : public QDialog {
    Q_OBJECT

public:
    // `name` is the entry's own name, `path` the names down to it.
    PropertiesDialog(std::shared_ptr<const ArchiveFile> file, const QString& name,
                     const QString& path, const TEntryLocation& location,
                     QWidget* parent = nullptr);
    ~PropertiesDialog() override;

    void done(int result) override;
    // A changed entry of a comparison: the SHA-256 of its bytes here and of
    // the file at its path in the other archive, known already, side by side
    // in place of the one hash the dialog offers to compute.
    void showComparedHashes(const QString& here, const QString& other, const QString& otherName);

public slots:
    void computeHash();
    void cancelHash();

private:
    void showOutcome();
    void setHashing(bool hashing);

    std::shared_ptr<const ArchiveFile> file_;
    TEntryLocation location_;
    QFutureWatcher<HashOutcome> hashing_;

    QFormLayout* fields_ = nullptr;
    QLineEdit* hashField_ = nullptr;
    QHBoxLayout* hashRow_ = nullptr;
    QLabel* hashNote_ = nullptr;
    QProgressBar* progress_ = nullptr;
    QPushButton* computeButton_ = nullptr;
    QPushButton* cancelButton_ = nullptr;
};

} // namespace tarnvik::ui
