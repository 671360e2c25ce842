#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <cstdint>
#include <memory>

namespace tarnvik::ui::preview {

// Plays one sound held in memory. Where Qt has Multimedia it plays every kind
// Qt's backend knows; the Windows build plays WAV through Windows itself and
// says plainly that other kinds cannot be played there. The backend is made
// for the first sound loaded, so a player that never gets one loads none.
class SoundPlayer : public QObject {
    Q_OBJECT

public:
    explicit SoundPlayer(QObject* parent = nullptr);
    ~SoundPlayer() override;

    // Reads the sound at once, so that one that cannot be decoded is reported
    // before the user presses Play. `durationMs` is its length when the
    // caller knows it, else -1.
    void load(const QByteArray& bytes, std::int64_t durationMs);
    void unload();
    void play();
    void stop();

signals:
    // The sound cannot be decoded; `reason` is the backend's own message.
    void invalid(const QString& reason);
    // The sound is good but cannot be played here, for example for want of a
    // sound device.
    void cannotPlay(const QString& reason);
    void playing();
    void stopped();
    void durationKnown(std::int64_t durationMs);

private:
    struct Backend;
    void createBackend();

    std::unique_ptr<Backend> backend_;
};

} // namespace tarnvik::ui::preview
