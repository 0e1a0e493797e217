// The start watch and the playback clock.
#include <algorithm>

#include "core/session/session.h"
#include "core/songs/audio_player.h"
#include "core/timing/follow_along.h"
#include "core/timing/time_text.h"

namespace core {

namespace {

// The clock ends a play this close to the song's end.
constexpr int32_t kEndOfSongMs = 500;

}  // namespace

void Session::startWatchTick() {
    if (player_.playState() != PlayState::Playing) return;
    const int32_t length = player_.length();
    setSliderMax(std::max(length, 0));
    state_.lengthText = lengthLabelText(length);
    state_.slider.increment = state_.slider.maxValue / 10;
    state_.clock.start();
    state_.slider.enabled = true;
    state_.startWatch.stop();
}

void Session::clockTick() {
    const int32_t position = player_.position();
    const int32_t length = player_.length();
    if (int64_t{length} - position < kEndOfSongMs) {
        state_.clockText.clear();
        state_.clock.stop();
        state_.previewTick.stop();
        state_.lastPosition = 0;
        setSliderValue(0);
        state_.isPlaying = false;
        stop();
        return;
    }
    // The clock only shows where the player is; the user's seeks went to it already. It leaves
    // the slider to a user who drags it.
    if (!state_.slider.held) setSliderValue(position);
    state_.lastPosition = position;
    state_.clockText = currentTimeText(position);
    state_.clockShowsThisPlay = true;
    state_.followRow = followAlongRow(document_.lines(), position);
}

}  // namespace core
