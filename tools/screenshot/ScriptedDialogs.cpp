#include "ScriptedDialogs.h"

#include <cstdio>

namespace tarnvik::screenshot {

namespace {

class NoProgress : public ui::ExtractionProgress {
public:
    void advance(ui::FileCount, ui::FileCount) override {}
    bool canceled() const override { return true; }
    void pause() override {}
    void resume() override {}
};

} // namespace

std::optional<ui::OpenChoice> ScriptedDialogs::openArchive(QWidget*,
                                                           const ui::OpenDialogSettings&) {
    return ui::OpenChoice{archive_, 1};
}

// A picture of a window showing an error would be no picture of the program.
void ScriptedDialogs::showError(QWidget*, const QString& text) {
    std::fprintf(stderr, "tarnvik_screenshot: %s\n", qPrintable(text));
    failed_ = true;
}

void ScriptedDialogs::showWarning(QWidget*, const QString& text) {
    showError(nullptr, text);
}

// Never asked for: every replacement is cancelled before it writes.
std::unique_ptr<ui::WriteProgress> ScriptedDialogs::beginWriting(QWidget*, const QString&) {
    struct Quiet : ui::WriteProgress {
        void tick() override {}
        bool canceled() const override { return true; }
    };
    return std::make_unique<Quiet>();
}

std::unique_ptr<ui::ExtractionProgress> ScriptedDialogs::beginProgress(QWidget*, int, quint64) {
    return std::make_unique<NoProgress>();
}

} // namespace tarnvik::screenshot
