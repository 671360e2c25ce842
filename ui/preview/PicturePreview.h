#pragma once

#include <QImage>
#include <QWidget>

class QCheckBox;
class QLabel;
class QScrollArea;

namespace tarnvik::ui::preview {

// A picture, fit to the pane (the default) or at 1:1 with scroll bars.
class PicturePreview : public QWidget {
    Q_OBJECT

public:
    explicit PicturePreview(QWidget* parent = nullptr);

    void showPicture(const QImage& image);
    const QImage& picture() const { return image_; }
    QCheckBox* fitBox() const { return fit_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void redraw();

    QImage image_;
    QCheckBox* fit_;
    QScrollArea* scrollArea_;
    QLabel* label_;
};

} // namespace tarnvik::ui::preview
