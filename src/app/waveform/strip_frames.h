#pragma once

#include <QObject>
#include <QTimer>

class WaveformStrip;
namespace core {
class AudioPlayer;
struct PlaybackState;
}  // namespace core

// Moves the strip's play cursor with what is heard: a frame whenever the cursor reaches its next
// pixel, at most on every frame of the screen, while the song plays and the strip shows; none
// otherwise.
class StripFrames : public QObject {
    Q_OBJECT
public:
    StripFrames(WaveformStrip& strip, core::AudioPlayer& player, const core::PlaybackState& state,
                QObject* parent = nullptr);

    // Shows the cursor where the song is, and runs the frames while it moves.
    void show();
    const QTimer& frames() const { return frames_; }

private:
    void showCursor(bool onFrame);

    WaveformStrip& strip_;
    core::AudioPlayer& player_;
    const core::PlaybackState& state_;
    QTimer frames_;
};
