#pragma once

#include <QByteArray>
#include <QWidget>
#include <cstdint>

class QLabel;
class QPushButton;

namespace tarnvik::ui::preview {

class SoundPlayer;

// A sound held in memory, with Play and Stop, its length and what the player
// last said.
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
    void play();
    void showLength(std::int64_t durationMs);

    QPushButton* play_;
    QPushButton* stop_;
    QLabel* length_;
    QLabel* state_;
    // A sound that cannot be played keeps saying why.
    bool cannotPlay_ = false;
    SoundPlayer* player_;
    // Counts the sounds shown, so that a late report of one is not taken for
    // the next.
    int shown_ = 0;
};

} // namespace tarnvik::ui::preview
