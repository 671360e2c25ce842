#pragma once

#include <QLabel>

namespace tarnvik::ui {

// A one-line plain-text label of a fixed width that shows a text too long
// for it with its middle left out, so that both the start and the end of a
// name stay (the end tells a file's kind). Its text stays whole: a screen
// reader reads it all, and so does the tooltip while the text is cut.
class ElidedLabel : public QLabel {
    Q_OBJECT

public:
    ElidedLabel();

    // The text as drawn: the whole text where there is room for it.
    QString shownText() const;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
};

} // namespace tarnvik::ui
