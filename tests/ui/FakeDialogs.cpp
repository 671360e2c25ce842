/*
 * Stands in for the real dialogs: a request is recorded in the public fields, and its reply comes
 * from fields the test filled in beforehand. The open and replace queues are consumed from the
 * front, and finding one empty fails the test and answers as a cancel. The other answers are
 * single values that stay in force until the test changes them. The two progress classes let a
 * test run code or cancel while the window is still at work.
 */
#include "FakeDialogs.h"

#include <QTest>

namespace tarnvik::ui::test {

namespace {

// Writes straight into the FakeDialogs that created it, so that object must outlive the progress.
class FakeProgress : public ExtractionProgress {
public:
    explicit FakeProgress(FakeDialogs& dialogs) : dialogs_(dialogs) {}

    void advance(FileCount passed, FileCount saved) override {
        dialogs_.passedSteps.push_back(passed);
        dialogs_.savedSteps.push_back(saved);
        // The step is recorded before the callback runs, and the cancel check comes after it, so a
        // callback that sets cancelAfterFiles to the current count cancels at this very step.
        if (dialogs_.whileSaving)
            dialogs_.whileSaving(passed);
        canceled_ = passed.files == dialogs_.cancelAfterFiles;
    }
    bool canceled() const override { return canceled_; }
    void pause() override { dialogs_.progressPaused = true; }
    void resume() override { dialogs_.progressPaused = false; }

private:
    FakeDialogs& dialogs_;
    bool canceled_ = false;
};

class FakeWriteProgress : public WriteProgress {
public:
    FakeWriteProgress(bool cancel, std::function<void()> meanwhile)
        : cancel_(cancel), meanwhile_(std::move(meanwhile)) {}
    void tick() override {
        // The member is emptied before the call, so the callback runs at the first tick only, even
        // if it causes another tick itself.
        if (meanwhile_)
            std::exchange(meanwhile_, {})();
    }
    bool canceled() const override { return cancel_; }

private:
    bool cancel_;
    std::function<void()> meanwhile_;
};

} // namespace

std::optional<QString> FakeDialogs::chooseReplacement(QWidget*, const QString& entryName) {
    replacementEntries.push_back(entryName);
    return replacementAnswer;
}

std::optional<ReplaceTarget> FakeDialogs::confirmReplace(QWidget*,
                                                         const ReplaceQuestion& question) {
    replaceConfirmations.push_back(question);
    return replaceTarget;
}

std::unique_ptr<WriteProgress> FakeDialogs::beginWriting(QWidget*, const QString& archivePath) {
    writtenArchives.push_back(archivePath);
    // The callback is copied, so whileWriting stays set and runs once for each write begun.
    return std::make_unique<FakeWriteProgress>(cancelWriting, whileWriting);
}

std::optional<OpenChoice> FakeDialogs::openArchive(QWidget*, const OpenDialogSettings& settings) {
    openCalls.push_back(settings);
    if (openAnswers.empty()) {
        QTest::qFail("an open dialog nobody expected", __FILE__, __LINE__);
        return std::nullopt;
    }
    // An empty entry in the queue is a scripted cancel, unlike an empty queue, which means the
    // test expected no dialog.
    const std::optional<OpenAnswer> answer = openAnswers.front();
    openAnswers.pop_front();
    if (!answer)
        return std::nullopt;
    return OpenChoice{answer->path,
                      answer->filterIndex ? answer->filterIndex : settings.filterIndex};
}

std::optional<QString> FakeDialogs::chooseOtherArchive(QWidget*, const QString& archivePath) {
    otherArchiveQuestions.push_back(archivePath);
    return otherArchiveAnswer;
}

std::optional<QString> FakeDialogs::saveFileName(QWidget*, const QString& proposedName) {
    proposedNames.push_back(proposedName);
    return saveAnswer;
}

std::optional<QString> FakeDialogs::chooseFolder(QWidget*, const QString& title) {
    ++folderQuestions;
    folderTitles.push_back(title);
    return folderAnswer;
}

ReplaceAnswer FakeDialogs::askReplace(QWidget*, const QString& path) {
    replaceQuestions.push_back(path);
    // The window has to call pause() on the progress before it asks, and FakeProgress sets this
    // flag there.
    if (!progressPaused)
        QTest::qFail("a question asked while the progress counted time", __FILE__, __LINE__);
    if (replaceAnswers.empty()) {
        QTest::qFail("a replace question nobody expected", __FILE__, __LINE__);
        return ReplaceAnswer::Cancel;
    }
    const ReplaceAnswer answer = replaceAnswers.front();
    replaceAnswers.pop_front();
    return answer;
}

std::unique_ptr<ExtractionProgress> FakeDialogs::beginProgress(QWidget*, int files, quint64 bytes) {
    progressFiles = files;
    progressBytes = bytes;
    return std::make_unique<FakeProgress>(*this);
}

} // namespace tarnvik::ui::test
