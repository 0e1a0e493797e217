#pragma once

#include <QObject>
#include <QTimer>
#include <optional>
#include <string>

#include "app/widgets/lyric_banner.h"

namespace core {
class AudioPlayer;
struct PlaybackState;
struct SungPart;
}  // namespace core

// Moves the banner's sung colour with what is heard: whenever its edge reaches a new pixel, at
// most on every frame of the screen, while a word-timed line shows and the song plays, and not at
// all otherwise.
class BannerWipe : public QObject {
    Q_OBJECT
public:
    BannerWipe(LyricBanner& banner, core::AudioPlayer& player, const core::PlaybackState& state,
               QObject* parent = nullptr);

    // Shows the sung part at the heard position, and runs the frames while it moves. While they
    // come at the screen's rate, the edge is left to the next frame unless the word or the line
    // changed: the window's other timers would otherwise each add a paint of their own.
    void show();
    const QTimer& frames() const { return frames_; }

private:
    void showSung(bool onFrame);
    // Finds the banner's characters of a new word; false when the word is the one mapped.
    bool mapWord(const core::SungPart& sung);
    int msToNextPixel(const core::SungPart& sung);

    LyricBanner& banner_;
    core::AudioPlayer& player_;
    const core::PlaybackState& state_;
    QTimer frames_;
    // The text's characters before a sung word's bytes, found once per word.
    std::string mappedText_;
    uint32_t mappedBegin_ = 0;
    uint32_t mappedEnd_ = 0;
    LyricBanner::SungPart mapped_;
};
