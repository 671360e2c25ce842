#pragma once

#include "DialogProvider.h"

namespace tarnvik::ui {

// The dialogs as Qt's own file dialogs and message boxes.
class QtDialogProvider : public DialogProvider {
public:
    std::optional<OpenChoice> openArchive(QWidget* parent,
                                          const OpenDialogSettings& settings) override;
    std::optional<QString> saveFileName(QWidget* parent, const QString& proposedName) override;
    ReplaceAnswer askReplace(QWidget* parent, const QString& path) override;
    void showError(QWidget* parent, const QString& text) override;
    void showWarning(QWidget* parent, const QString& text) override;
    std::unique_ptr<ExtractionProgress> beginProgress(QWidget* parent, int files,
                                                      quint64 bytes) override;
};

} // namespace tarnvik::ui
