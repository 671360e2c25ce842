#pragma once

#include "DialogProvider.h"

#include <QStringList>
#include <deque>
#include <functional>
#include <vector>

namespace tarnvik::ui::test {

// Answers every dialog from a script and records what the window asked, for
// tests about the window's own work; the real dialogs have tests of their own.
class FakeDialogs : public DialogProvider {
public:
    // The path to choose in the next open dialog, and the filter index the
    // user leaves selected; 0 leaves the one the dialog started with.
    struct OpenAnswer {
        QString path;
        int filterIndex = 0;
    };

    std::optional<OpenChoice> openArchive(QWidget*, const OpenDialogSettings& settings) override;
    std::optional<QString> chooseOtherArchive(QWidget*, const QString& archivePath) override;
    std::optional<QString> saveFileName(QWidget*, const QString& proposedName) override;
    std::optional<QString> chooseFolder(QWidget*, const QString& title) override;
    ReplaceAnswer askReplace(QWidget*, const QString& path) override;
    std::optional<QString> chooseReplacement(QWidget*, const QString& entryName) override;
    std::optional<ReplaceTarget> confirmReplace(QWidget*, const ReplaceQuestion& question) override;
    std::unique_ptr<WriteProgress> beginWriting(QWidget*, const QString& archivePath) override;
    bool askReload(QWidget*, const QString& archivePath) override {
        reloadQuestions.push_back(archivePath);
        return reloadAnswer;
    }
    void showError(QWidget*, const QString& text) override { errors.push_back(text); }
    void showWarning(QWidget*, const QString& text) override { warnings.push_back(text); }
    void showInformation(QWidget*, const QString& text) override { informations.push_back(text); }
    std::unique_ptr<ExtractionProgress> beginProgress(QWidget*, int files, quint64 bytes) override;

    std::deque<std::optional<OpenAnswer>> openAnswers;
    std::vector<OpenDialogSettings> openCalls;
    // Empty: the dialog of Compare With... is cancelled.
    std::optional<QString> otherArchiveAnswer;
    QStringList otherArchiveQuestions;
    // Empty: the save dialog is cancelled.
    std::optional<QString> saveAnswer;
    QStringList proposedNames;
    // Empty: the folder dialog is cancelled.
    std::optional<QString> folderAnswer;
    int folderQuestions = 0;
    QStringList folderTitles;
    std::deque<ReplaceAnswer> replaceAnswers;
    QStringList replaceQuestions;
    // Empty: the file dialog of Replace... is cancelled.
    std::optional<QString> replacementAnswer;
    QStringList replacementEntries;
    // Empty: the replacement is not confirmed.
    std::optional<ReplaceTarget> replaceTarget;
    std::vector<ReplaceQuestion> replaceConfirmations;
    // The user presses Cancel while the archive is written.
    bool cancelWriting = false;
    // Done once while the archive is written.
    std::function<void()> whileWriting;
    QStringList writtenArchives;
    // The archives the user was told had changed on disk, and whether they
    // choose Reload.
    QStringList reloadQuestions;
    bool reloadAnswer = false;
    QStringList errors;
    QStringList warnings;
    QStringList informations;
    // The user presses Cancel in the progress once this many files are done.
    int cancelAfterFiles = -1;
    // Done at each step of the progress, with what it counted, e.g. to
    // change the archive half-way.
    std::function<void(FileCount passed)> whileSaving;
    // What each step of the progress counted: the rows dealt with, and the
    // files written.
    std::vector<FileCount> passedSteps;
    std::vector<FileCount> savedSteps;
    bool progressPaused = false;
    int progressFiles = 0;
    quint64 progressBytes = 0;
};

} // namespace tarnvik::ui::test
