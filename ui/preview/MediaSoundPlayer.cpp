/*
 * Plays a sound held in memory through Qt's media player. load copies the bytes into the backend
 * and gives the player a buffer over them; play and stop then act on that, and the player's
 * signals are passed on as this class's own. The backend is made at the first load and reused, so
 * every call before that finds none and does nothing.
 */
#include "PreviewContent.h"
#include "SoundPlayer.h"

#include <QAudioOutput>
#include <QBuffer>
#include <QMediaPlayer>
#include <QUrl>

namespace tarnvik::ui::preview {

struct SoundPlayer::Backend {
    QMediaPlayer player;
    QAudioOutput output;
    QByteArray bytes;
    // Points at the member above, so bytes must be declared first. The player, declared before
    // both, is destroyed after them, which is why unload detaches it beforehand.
    QBuffer buffer{&bytes};
};

SoundPlayer::SoundPlayer(QObject* parent) : QObject(parent) {}

SoundPlayer::~SoundPlayer() {
    unload();
}

void SoundPlayer::load(const QByteArray& bytes, std::int64_t) {
    // The buffer has to be closed before the bytes under it are replaced.
    unload();
    if (!backend_)
        createBackend();
    backend_->bytes = bytes;
    backend_->buffer.open(QIODevice::ReadOnly);
    // The name only tells the backend which kind of sound to expect.
    backend_->player.setSourceDevice(&backend_->buffer,
                                     QUrl(QStringLiteral("preview.") + soundSuffix(bytes)));
}

void SoundPlayer::unload() {
    if (!backend_)
        return;
    // The order matters: the player stops and lets go of the device before the buffer closes and
    // its bytes are dropped.
    backend_->player.stop();
    backend_->player.setSourceDevice(nullptr);
    backend_->buffer.close();
    backend_->bytes.clear();
}

void SoundPlayer::play() {
    // An open buffer is the sign that a sound is loaded; unload closes it.
    if (!backend_ || !backend_->buffer.isOpen())
        return;
    backend_->player.setPosition(0);
    backend_->player.play();
}

void SoundPlayer::stop() {
    if (backend_)
        backend_->player.stop();
}

// A sound the player cannot read ends as invalid media; any other error, such
// as no sound device, leaves the sound loaded.
void SoundPlayer::createBackend() {
    backend_ = std::make_unique<Backend>();
    QMediaPlayer& player = backend_->player;
    player.setAudioOutput(&backend_->output);
    connect(&player, &QMediaPlayer::mediaStatusChanged, this,
            [this](QMediaPlayer::MediaStatus status) {
                if (status == QMediaPlayer::InvalidMedia)
                    emit invalid(backend_->player.errorString());
            });
    connect(&player, &QMediaPlayer::errorOccurred, this,
            [this](QMediaPlayer::Error, const QString& reason) { emit cannotPlay(reason); });
    connect(&player, &QMediaPlayer::playbackStateChanged, this,
            [this](QMediaPlayer::PlaybackState playback) {
                if (playback == QMediaPlayer::PlayingState)
                    emit playing();
                else
                    emit stopped();
            });
    connect(&player, &QMediaPlayer::durationChanged, this, [this](qint64 duration) {
        // Zero means the length is not known, so it is not passed on.
        if (duration > 0)
            emit durationKnown(duration);
    });
}

} // namespace tarnvik::ui::preview
