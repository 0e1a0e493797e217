#include "core/session/session.h"

#include <algorithm>
#include <cstdlib>

#include "core/songs/audio_player.h"
#include "core/songs/song_tags.h"

namespace core {

namespace {

// The clock's own steps are shorter; a longer move of the slider is the user's seek.
constexpr int64_t kSeekDistanceMs = 2000;

}  // namespace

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
    value = std::clamp(value, 0, state_.slider.maxValue);
    if (value == state_.slider.value) return;
    state_.slider.value = value;
    sliderValueChanged();
}

void Session::setSliderMax(int32_t value) {
    state_.slider.maxValue = std::max(value, 0);
    setSliderValue(state_.slider.value);
}

void Session::sliderMoved(int32_t value) {
    if (value == state_.slider.value) return;
    state_.slider.value = value;
    sliderValueChanged();
}

void Session::sliderValueChanged() {
    const int32_t value = state_.slider.value;
    if (std::llabs(int64_t{value} - state_.lastPosition) >= kSeekDistanceMs) player_.seek(value);
}

void Session::sliderClicked() {
    player_.pauseToggle();
    player_.seek(state_.slider.value);
    player_.pauseToggle();
}

}  // namespace core
