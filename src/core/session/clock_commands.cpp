// The start watch and the playback clock.
#include <algorithm>

#include "core/session/session.h"
#include "core/songs/audio_player.h"
#include "core/timing/follow_along.h"
#include "core/timing/sung_part.h"
#include "core/timing/time_text.h"

namespace core {

namespace {

// The clock ends a play this close to the song's end.
constexpr int32_t kEndOfSongMs = 500;

}  // namespace

// A player that fails while playing (its sound server went away) has stopped: so does the play
// here, so that nothing is stamped from a clock that stands still, and the error is shown.
template <typename Query>
auto Session::playerQuery(Query&& query) {
    try {
        return query();
    } catch (const AudioError&) {
        stop();
        state_.startWatch.stop();
        throw;
    }
}

void Session::startWatchTick() {
    if (playerQuery([&] { return player_.playState(); }) != PlayState::Playing) return;
    state_.clock.start();
    state_.startWatch.stop();
    // A length still being found (a cut stream is decoded to its end to count it) follows at a
    // later tick of the clock; the song plays meanwhile, without the slider.
    lengthPending_ = true;
    state_.lengthText.clear();
    showLengthOnceKnown();
}

void Session::showLengthOnceKnown() {
    const int32_t length = player_.length();
    if (!lengthPending_ || length <= 0) return;
    lengthPending_ = false;
    setSliderMax(length);
    state_.lengthText = lengthLabelText(length);
    state_.slider.increment = state_.slider.maxValue / 10;
    state_.slider.enabled = true;
}

void Session::clockTick() {
    showLengthOnceKnown();
    const int32_t position = playerQuery([&] { return player_.position(); });
    const int32_t length = player_.length();
    const bool atTheEnd = lengthPending_ ? player_.playState() == PlayState::Ended
                                         : int64_t{length} - position < kEndOfSongMs;
    if (atTheEnd) {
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
    if (followAlongRevision_ != document_.revision()) {
        followAlong_.rebuild(document_.lines());
        followAlongRevision_ = document_.revision();
    }
    state_.followRow = followAlong_.rowAt(position);
    state_.followWord.reset();
    if (state_.followRow) {
        // Only the followed row is read, and only when it has a tag among its words.
        const std::string& text = document_.cell(kTextColumn, *state_.followRow);
        if (text.find('<') != std::string::npos)
            state_.followWord = sungWordOf(parseWordTimes(text), position);
    }
}

}  // namespace core
