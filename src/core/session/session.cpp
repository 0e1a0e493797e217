/*
 * Sets up the session and keeps the player, the position slider and the banner in step. Both
 * slider handlers lead to seekTo, which moves the player first and then shows the new position.
 */
#include "core/session/session.h"

#include <algorithm>

#include "core/songs/audio_player.h"
#include "core/songs/song_tags.h"
#include "core/timing/preview_tick.h"

namespace core {

Session::Session(AudioPlayer& player, FileAccess& files, NoticeBoard& notices,
                 TextConverter& converter)
    : player_(player),
      files_(files),
      notices_(notices),
      converter_(converter),
      songTags_(&noSongTags()) {
    history_.reset(document_);
}

void Session::setSliderValue(int32_t value) {
    state_.slider.value = std::clamp(value, 0, state_.slider.maxValue);
}

void Session::setSliderMax(int32_t value) {
    // std::clamp needs an upper bound not below 0. The value is then fitted again: 8000 under a
    // new maximum of 5000 becomes 5000.
    state_.slider.maxValue = std::max(value, 0);
    setSliderValue(state_.slider.value);
}

void Session::seekTo(int32_t ms) {
    state_.auditionEndMs.reset();  // the user went elsewhere
    player_.seek(ms);
    // Before the start watch has set it up, the slider stays at 0: Play reads that as idle.
    if (state_.slider.enabled) setSliderValue(ms);
    showBannerAt(ms);
}

void Session::showBannerAt(int32_t ms) {
    if (!state_.previewTick.running) return;
    // A position with no line due empties the banner instead of leaving the previous line there.
    state_.bannerText = previewSeek(state_.preview, ms).value_or(std::string());
    state_.bannerEncoding = state_.previewEncoding;
}

void Session::sliderMoved(int32_t value, bool held) {
    state_.slider.held = held;
    if (held) {
        // Only stored during a drag; sliderClicked seeks to it on release.
        state_.slider.value = value;
        return;
    }
    if (value == state_.slider.value) return;
    seekTo(value);
}

void Session::sliderClicked() {
    if (!state_.slider.held) return;
    state_.slider.held = false;
    seekTo(state_.slider.value);
}

}  // namespace core
