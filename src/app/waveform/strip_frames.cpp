#include "app/waveform/strip_frames.h"

#include <algorithm>
#include <cmath>

#include "app/waveform/waveform_strip.h"
#include "app/widgets/frame_interval.h"
#include "core/session/session.h"
#include "core/songs/audio_player.h"

namespace {

// A frame at least this often while the song plays, however slowly the cursor moves.
constexpr int kLongestWaitMs = 1000;

}  // namespace

StripFrames::StripFrames(WaveformStrip& strip, core::AudioPlayer& player,
                         const core::PlaybackState& state, QObject* parent)
    : QObject(parent), strip_(strip), player_(player), state_(state) {
    frames_.setObjectName(QStringLiteral("stripFrames"));
    frames_.setSingleShot(true);
    frames_.setTimerType(Qt::PreciseTimer);
    connect(&frames_, &QTimer::timeout, this, [this] { showCursor(true); });
}

void StripFrames::show() {
    showCursor(false);
}

void StripFrames::showCursor(bool onFrame) {
    if (!state_.isPlaying || !strip_.isVisible()) {
        frames_.stop();
        strip_.setCursor(std::nullopt);
        return;
    }
    const int32_t position = player_.position();
    strip_.setCursor(position);
    const bool moving = player_.playState() == core::PlayState::Playing;
    if (!moving) {
        frames_.stop();
        return;
    }
    // The window's other timers show the cursor too; they leave the frames to run on.
    if (!onFrame && frames_.isActive()) return;
    // The next frame when the cursor reaches its next pixel, never sooner than the screen's.
    const core::WaveformView& view = strip_.view();
    const double nextPixelMs = view.msAt(std::floor(view.xOf(position)) + 1) - position;
    const double speed = player_.speed() > 0 ? player_.speed() : 1;
    const int waitMs = int(std::min(std::ceil(nextPixelMs / speed) + 1, double(kLongestWaitMs)));
    frames_.start(std::max(frameIntervalMs(strip_), waitMs));
}
