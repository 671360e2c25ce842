#pragma once

#include <QByteArray>
#include <QWidget>
#include <cstdint>

class QAudioOutput;
class QBuffer;
class QLabel;
class QMediaPlayer;
class QPushButton;

namespace tarnvik::ui::preview {

// A sound held in memory, with Play and Stop and its length. The player is
// made for the first sound shown, so a pane that never shows one loads no
// backend.
class SoundPreview : public QWidget {
    Q_OBJECT

public:
    explicit SoundPreview(QWidget* parent = nullptr);
    ~SoundPreview() override;

    // `durationMs` is the length when the caller knows it, else -1 and the
    // player tells it once it has read the sound.
    void showSound(const QByteArray& bytes, std::int64_t durationMs);
    void clear();

    QPushButton* playButton() const { return play_; }
    QPushButton* stopButton() const { return stop_; }
    QString lengthText() const;
    // What the player last said: playing, stopped, or why it cannot play.
    QString stateText() const;

signals:
    // The player cannot decode the sound; `reason` is its own message. A
    // sound that cannot be played for want of a sound device is not such a
    // failure: the page stays and says why.
    void failed(const QString& reason);

private:
    void createPlayer();
    void play();
    void stop();
    void showLength(std::int64_t durationMs);

    QPushButton* play_;
    QPushButton* stop_;
    QLabel* length_;
    QLabel* state_;
    QByteArray bytes_;
    QBuffer* buffer_ = nullptr;
    QMediaPlayer* player_ = nullptr;
    QAudioOutput* output_ = nullptr;
    // Counts the sounds shown, so that a late report of one is not taken for
    // the next.
    int shown_ = 0;
};

} // namespace tarnvik::ui::preview
