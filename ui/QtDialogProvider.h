#pragma once

#include "DialogProvider.h"

#include <QStringList>
#include <chrono>
#include <optional>

namespace tarnvik::ui {

// The open dialog's entries for a "description|pattern|..." filter, each as
// "description (pattern)".
QStringList nameFilters(const QString& filter);

// The position, from 1, of the entry of `filter` that a file dialog reports
// as selected. Qt's own dialog reports the description alone when it hides
// the patterns, other dialogs the whole entry; anything else is no entry.
std::optional<int> filterPosition(const QString& filter, const QString& reported);

// The dialogs as Qt's file dialogs and message boxes. They keep no state on
// disk: Qt's file dialogs would write their history, last folder and view to
// the user's settings, and this program keeps no settings.
class QtDialogProvider : public DialogProvider {
public:
    // The progress of an extraction shows once writing has taken this long,
    // so that short ones do not flash a dialog.
    explicit QtDialogProvider(std::chrono::milliseconds progressDelay = std::chrono::seconds(1));

    std::optional<OpenChoice> openArchive(QWidget* parent,
                                          const OpenDialogSettings& settings) override;
    std::optional<QString> chooseOtherArchive(QWidget* parent, const QString& archivePath) override;
    std::optional<QString> saveFileName(QWidget* parent, const QString& proposedName) override;
    std::optional<QString> chooseFolder(QWidget* parent, const QString& title) override;
    ReplaceAnswer askReplace(QWidget* parent, const QString& path) override;
    std::optional<QString> chooseReplacement(QWidget* parent, const QString& entryName) override;
    std::optional<ReplaceTarget> confirmReplace(QWidget* parent,
                                                const ReplaceQuestion& question) override;
    std::unique_ptr<WriteProgress> beginWriting(QWidget* parent,
                                                const QString& archivePath) override;
    bool askReload(QWidget* parent, const QString& archivePath) override;
    void showError(QWidget* parent, const QString& text) override;
    void showWarning(QWidget* parent, const QString& text) override;
    void showInformation(QWidget* parent, const QString& text) override;
    std::unique_ptr<ExtractionProgress> beginProgress(QWidget* parent, int files,
                                                      quint64 bytes) override;

private:
    std::chrono::milliseconds progressDelay_;
};

} // namespace tarnvik::ui
