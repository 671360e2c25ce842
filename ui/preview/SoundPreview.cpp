#include "SoundPreview.h"

#include "PreviewContent.h"

#include <QAudioOutput>
#include <QBuffer>
#include <QHBoxLayout>
#include <QLabel>
#include <QMediaPlayer>
#include <QPushButton>
#include <QUrl>

namespace tarnvik::ui::preview {

SoundPreview::SoundPreview(QWidget* parent)
    : QWidget(parent), play_(new QPushButton(QStringLiteral("&Play"))),
      stop_(new QPushButton(QStringLiteral("S&top"))), length_(new QLabel), state_(new QLabel) {
    length_->setAccessibleName(QStringLiteral("Length"));
    state_->setAccessibleName(QStringLiteral("Sound state"));
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(play_);
    layout->addWidget(stop_);
    layout->addWidget(length_);
    layout->addWidget(state_, 1);
    layout->setAlignment(Qt::AlignTop);
    connect(play_, &QPushButton::clicked, this, &SoundPreview::play);
    connect(stop_, &QPushButton::clicked, this, &SoundPreview::stop);
}

SoundPreview::~SoundPreview() {
    clear();
}

// The player reads the sound at once, so that one it cannot decode is
// reported before the user presses Play.
void SoundPreview::showSound(const QByteArray& bytes, std::int64_t durationMs) {
    clear();
    bytes_ = bytes;
    showLength(durationMs);
    if (!player_)
        createPlayer();
    buffer_ = new QBuffer(&bytes_, this);
    buffer_->open(QIODevice::ReadOnly);
    player_->setSourceDevice(buffer_, QUrl(QStringLiteral("preview.") + soundSuffix(bytes_)));
}

void SoundPreview::clear() {
    if (player_) {
        player_->stop();
        player_->setSourceDevice(nullptr);
    }
    delete buffer_;
    buffer_ = nullptr;
    ++shown_;
    bytes_.clear();
    length_->clear();
    state_->clear();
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
    length_->setText(durationMs < 0 ? QString()
                                    : QStringLiteral("Length: ") + durationText(durationMs));
    length_->setAccessibleDescription(length_->text());
}

void SoundPreview::createPlayer() {
    player_ = new QMediaPlayer(this);
    output_ = new QAudioOutput(this);
    player_->setAudioOutput(output_);
    // A sound the player cannot read ends as invalid media; any other error,
    // such as no sound device, leaves the sound on the page and says why. The
    // failure is passed on after the player's signal, as it clears the player.
    connect(player_, &QMediaPlayer::mediaStatusChanged, this,
            [this](QMediaPlayer::MediaStatus status) {
                if (status == QMediaPlayer::InvalidMedia)
                    QMetaObject::invokeMethod(
                        this,
                        [this, sound = shown_, reason = player_->errorString()] {
                            if (sound == shown_)
                                emit failed(reason);
                        },
                        Qt::QueuedConnection);
            });
    connect(player_, &QMediaPlayer::errorOccurred, this,
            [this](QMediaPlayer::Error, const QString& reason) {
                state_->setText(QStringLiteral("Cannot play: ") + reason);
            });
    connect(player_, &QMediaPlayer::playbackStateChanged, this,
            [this](QMediaPlayer::PlaybackState playback) {
                if (playback == QMediaPlayer::PlayingState)
                    state_->setText(QStringLiteral("Playing"));
                else if (!state_->text().startsWith(QStringLiteral("Cannot")))
                    state_->setText(QStringLiteral("Stopped"));
            });
    connect(player_, &QMediaPlayer::durationChanged, this, [this](qint64 duration) {
        if (length_->text().isEmpty() && duration > 0)
            showLength(duration);
    });
}

void SoundPreview::play() {
    if (!buffer_)
        return;
    state_->clear();
    player_->setPosition(0);
    player_->play();
}

void SoundPreview::stop() {
    if (player_)
        player_->stop();
}

} // namespace tarnvik::ui::preview
