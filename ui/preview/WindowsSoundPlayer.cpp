#include "SoundPlayer.h"

#include <QTimer>
#include <algorithm>
#include <climits>
#include <utility>

// mmsystem.h needs the types windows.h declares.
// clang-format off
#include <windows.h>
#include <mmsystem.h>
// clang-format on

namespace tarnvik::ui::preview {

// PlaySound reads a sound in memory while it plays, so the bytes stay here
// until the sound has been stopped. It tells nothing when a sound ends: the
// length the caller knows ends it on the page.
struct SoundPlayer::Backend {
    QByteArray bytes;
    std::int64_t durationMs = -1;
    bool playing = false;
    QTimer end;
};

namespace {

bool isWave(const QByteArray& bytes) {
    return bytes.startsWith("RIFF") && bytes.mid(8, 4) == "WAVE";
}

void stopAnySound() {
    PlaySoundW(nullptr, nullptr, 0);
}

} // namespace

SoundPlayer::SoundPlayer(QObject* parent) : QObject(parent) {}

SoundPlayer::~SoundPlayer() {
    unload();
}

void SoundPlayer::load(const QByteArray& bytes, std::int64_t durationMs) {
    unload();
    if (!backend_)
        createBackend();
    backend_->bytes = bytes;
    backend_->durationMs = durationMs;
    if (!isWave(bytes))
        emit cannotPlay(tr("only WAV sounds can be played on Windows"));
}

void SoundPlayer::unload() {
    if (!backend_)
        return;
    stop();
    backend_->bytes.clear();
}

void SoundPlayer::play() {
    if (!backend_ || !isWave(backend_->bytes))
        return;
    stop();
    const auto* sound = reinterpret_cast<LPCWSTR>(backend_->bytes.constData());
    if (!PlaySoundW(sound, nullptr, SND_MEMORY | SND_ASYNC | SND_NODEFAULT)) {
        emit cannotPlay(tr("Windows cannot play it (no sound device, or an "
                           "encoding Windows does not know)"));
        return;
    }
    backend_->playing = true;
    emit playing();
    if (backend_->durationMs >= 0)
        backend_->end.start(
            static_cast<int>(std::min<std::int64_t>(backend_->durationMs, INT_MAX)));
}

void SoundPlayer::stop() {
    if (!backend_)
        return;
    backend_->end.stop();
    stopAnySound();
    if (std::exchange(backend_->playing, false))
        emit stopped();
}

void SoundPlayer::createBackend() {
    backend_ = std::make_unique<Backend>();
    backend_->end.setSingleShot(true);
    connect(&backend_->end, &QTimer::timeout, this, [this] {
        backend_->playing = false;
        emit stopped();
    });
}

} // namespace tarnvik::ui::preview
