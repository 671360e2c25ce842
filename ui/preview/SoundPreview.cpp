#include "SoundPreview.h"

#include "EntryText.h"
#include "PlainText.h"
#include "PreviewContent.h"
#include "SoundPlayer.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace tarnvik::ui::preview {

SoundPreview::SoundPreview(QWidget* parent)
    : QWidget(parent), play_(new QPushButton(tr("&Play"))), stop_(new QPushButton(tr("S&top"))),
      length_(newPlainLabel()), state_(newPlainLabel()), player_(new SoundPlayer(this)) {
    length_->setAccessibleName(tr("Length"));
    state_->setAccessibleName(tr("Sound state"));
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(play_);
    layout->addWidget(stop_);
    layout->addWidget(length_);
    layout->addWidget(state_, 1);
    layout->setAlignment(Qt::AlignTop);
    connect(play_, &QPushButton::clicked, this, &SoundPreview::play);
    connect(stop_, &QPushButton::clicked, player_, &SoundPlayer::stop);

    // The failure is passed on after the player's signal, as it clears the
    // player, and only while the sound it belongs to is shown.
    connect(player_, &SoundPlayer::invalid, this, [this](const QString& reason) {
        QMetaObject::invokeMethod(
            this,
            [this, sound = shown_, reason] {
                if (sound == shown_)
                    emit failed(reason);
            },
            Qt::QueuedConnection);
    });
    connect(player_, &SoundPlayer::cannotPlay, this, [this](const QString& reason) {
        cannotPlay_ = true;
        state_->setText(tr("Cannot play: %1").arg(shownText(reason)));
    });
    connect(player_, &SoundPlayer::playing, this, [this] { state_->setText(tr("Playing")); });
    connect(player_, &SoundPlayer::stopped, this, [this] {
        if (!cannotPlay_)
            state_->setText(tr("Stopped"));
    });
    connect(player_, &SoundPlayer::durationKnown, this, [this](std::int64_t durationMs) {
        if (length_->text().isEmpty())
            showLength(durationMs);
    });
}

SoundPreview::~SoundPreview() {
    clear();
}

void SoundPreview::showSound(const QByteArray& bytes, std::int64_t durationMs) {
    clear();
    showLength(durationMs);
    player_->load(bytes, durationMs);
}

void SoundPreview::clear() {
    player_->unload();
    ++shown_;
    length_->clear();
    state_->clear();
    cannotPlay_ = false;
}

QString SoundPreview::lengthText() const {
    return length_->text();
}

QString SoundPreview::stateText() const {
    return state_->text();
}

// A label's text does not reach a screen reader once the label has a name of
// its own, so the text is its description too.
void SoundPreview::showLength(std::int64_t durationMs) {
    length_->setText(durationMs < 0 ? QString() : tr("Length: %1").arg(durationText(durationMs)));
    length_->setAccessibleDescription(length_->text());
}

// A sound that cannot be played keeps saying why.
void SoundPreview::play() {
    if (!cannotPlay_)
        state_->clear();
    player_->play();
}

} // namespace tarnvik::ui::preview
