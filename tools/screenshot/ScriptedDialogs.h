#pragma once

#include "DialogProvider.h"

namespace tarnvik::screenshot {

// Opens one archive with the Bundle reader when the window asks, and cancels
// every other dialog: the screenshot only browses.
class ScriptedDialogs : public ui::DialogProvider {
public:
    explicit ScriptedDialogs(QString archive) : archive_(std::move(archive)) {}

    std::optional<ui::OpenChoice> openArchive(QWidget*, const ui::OpenDialogSettings&) override;
    std::optional<QString> chooseOtherArchive(QWidget*, const QString&) override { return {}; }
    std::optional<QString> saveFileName(QWidget*, const QString&) override { return {}; }
    std::optional<QString> chooseFolder(QWidget*, const QString&) override { return {}; }
    ui::ReplaceAnswer askReplace(QWidget*, const QString&) override {
        return ui::ReplaceAnswer::Cancel;
    }
    std::optional<QString> chooseReplacement(QWidget*, const QString&) override { return {}; }
    std::optional<ui::ReplaceTarget> confirmReplace(QWidget*, const ui::ReplaceQuestion&) override {
        return {};
    }
    std::unique_ptr<ui::WriteProgress> beginWriting(QWidget*, const QString&) override;
    // The archives shown are never changed while the window is open.
    bool askReload(QWidget*, const QString&) override { return false; }
    void showError(QWidget*, const QString& text) override;
    void showWarning(QWidget*, const QString& text) override;
    void showInformation(QWidget*, const QString&) override {}
    std::unique_ptr<ui::ExtractionProgress> beginProgress(QWidget*, int, quint64) override;

    bool failed() const { return failed_; }

private:
    QString archive_;
    bool failed_ = false;
};

} // namespace tarnvik::screenshot
