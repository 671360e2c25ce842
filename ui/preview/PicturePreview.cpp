#include "PicturePreview.h"

#include <QCheckBox>
#include <QEvent>
#include <QLabel>
#include <QPixmap>
#include <QScrollArea>
#include <QVBoxLayout>

namespace tarnvik::ui::preview {

PicturePreview::PicturePreview(QWidget* parent)
    : QWidget(parent), fit_(new QCheckBox(tr("Fit to &pane"))), scrollArea_(new QScrollArea),
      label_(new QLabel) {
    fit_->setChecked(true);
    scrollArea_->viewport()->installEventFilter(this);
    label_->setAlignment(Qt::AlignCenter);
    label_->setAccessibleName(tr("Picture"));
    scrollArea_->setWidget(label_);
    scrollArea_->setAlignment(Qt::AlignCenter);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(fit_);
    layout->addWidget(scrollArea_, 1);
    connect(fit_, &QCheckBox::toggled, this, &PicturePreview::redraw);
}

void PicturePreview::showPicture(const QImage& image) {
    image_ = image;
    label_->setAccessibleDescription(tr("%1 x %2").arg(image.width()).arg(image.height()));
    redraw();
}

// Fitting follows the room the picture has, which changes with the pane and
// with the scroll bars that 1:1 brings.
bool PicturePreview::eventFilter(QObject* watched, QEvent* event) {
    if (watched == scrollArea_->viewport() && event->type() == QEvent::Resize && fit_->isChecked())
        redraw();
    return QWidget::eventFilter(watched, event);
}

// Fitting scales small pictures up too, without smoothing, so that a texture's
// pixels stay sharp. The picture is scaled before it becomes a pixmap: a
// 4000 x 3000 photograph is not copied whole to be shown in a pane.
void PicturePreview::redraw() {
    const QSize room = scrollArea_->viewport()->size();
    const bool fit = fit_->isChecked() && !image_.isNull() && !room.isEmpty();
    const QPixmap pixmap = QPixmap::fromImage(
        fit ? image_.scaled(room, Qt::KeepAspectRatio, Qt::FastTransformation) : image_);
    label_->setPixmap(pixmap);
    label_->resize(pixmap.size());
    scrollArea_->setHorizontalScrollBarPolicy(fit_->isChecked() ? Qt::ScrollBarAlwaysOff
                                                                : Qt::ScrollBarAsNeeded);
    scrollArea_->setVerticalScrollBarPolicy(fit_->isChecked() ? Qt::ScrollBarAlwaysOff
                                                              : Qt::ScrollBarAsNeeded);
}

} // namespace tarnvik::ui::preview
