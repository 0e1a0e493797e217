// The song list and the transport: play, stop, pause, previous and next, the 5-second jumps.
#include <algorithm>
#include <cmath>
#include <exception>
#include <iterator>
#include <limits>

#include "core/session/file_access.h"
#include "core/session/notice.h"
#include "core/session/session.h"
#include "core/songs/audio_player.h"
#include "core/songs/song_folder.h"
#include "core/timing/follow_along.h"

namespace core {

namespace {

constexpr int32_t kJumpMs = 5000;
// Play from a row starts this long before its tag, so the line is heard coming.
constexpr int32_t kReplayLeadMs = 2000;

int32_t jumpTarget(int32_t position, int32_t delta) {
    // Saturate instead of wrapping around for a player that reports a huge position.
    const int64_t target = int64_t{position} + delta;
    return static_cast<int32_t>(std::clamp<int64_t>(target, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

}  // namespace

void Session::openSongs(std::vector<std::string> paths) {
    if (paths.empty()) return;
    songs_.entries = std::move(paths);
    songs_.current = -1;
    songs_.text = songs_.entries.front();
    state_.songFolder = songFolderOf(songs_.text);
    fillEmptySongInfoFromTags();
}

void Session::chooseSong() {
    fillEmptySongInfoFromTags();
    play();
}

void Session::play() {
    playFrom(std::nullopt);
}

void Session::playFrom(std::optional<int32_t> startMs) {
    if (state_.slider.value != 0) stop();
    state_.auditionEndMs.reset();
    state_.followRow.reset();  // the earlier play's row; the clock finds this play's
    state_.followWord.reset();
    if (!files_.exists(songs_.text)) {
        notices_.show(Notice::SongMissing);
    } else {
        try {
            player_.load(songs_.text);
            state_.playedSong = songs_.text;
            // Before the start: a seek after it would let the song's opening be heard first.
            if (startMs) player_.seek(*startMs);
            player_.start();
            state_.startWatch.start();
            state_.isPlaying = true;
        } catch (const std::exception&) {
            state_.clock.stop();
            state_.isPlaying = false;
            notices_.show(Notice::SongNotPlayable);
        }
    }
    loadPreview();
    if (startMs && state_.isPlaying) showBannerAt(*startMs);
}

void Session::stop() {
    state_.auditionEndMs.reset();
    player_.stop();
    state_.clock.stop();
    state_.previewTick.stop();
    state_.lastPosition = 0;
    setSliderValue(0);
    state_.slider.enabled = false;
    state_.slider.held = false;
    state_.isPlaying = false;
    state_.followRow.reset();
    state_.followWord.reset();
}

void Session::pauseToggle() {
    state_.auditionEndMs.reset();
    player_.pauseToggle();
}

void Session::changeSong(int index) {
    if (state_.slider.value != 0) stop();
    songs_.pick(index);
    fillEmptySongInfoFromTags();
    play();
}

void Session::previousSong() {
    const int selected = songs_.current;
    if (selected <= 0) return;
    changeSong(selected - 1);
}

void Session::nextSong() {
    const int selected = songs_.current;
    if (selected >= songs_.count() - 1) return;
    changeSong(selected + 1);
}

void Session::jumpBack() {
    const int32_t position = player_.position();
    if (position > kJumpMs) seekTo(jumpTarget(position, -kJumpMs));
}

void Session::jumpForward() {
    const int32_t position = player_.position();
    // Same test as back: the jump is allowed once 5 s have played, whatever is left.
    if (position > kJumpMs) seekTo(jumpTarget(position, kJumpMs));
}

void Session::playFromRow(GridCell current) {
    int32_t tagMs = 0;
    for (int row = std::min(current.row, document_.rowCount() - 1); row >= 1; --row) {
        if (const std::optional<int32_t> time = firstTagMs(document_.row(row))) {
            tagMs = *time;
            break;
        }
    }
    const int32_t startMs = std::max(tagMs - kReplayLeadMs, 0);
    if (!state_.isPlaying) {
        playFrom(startMs);
        return;
    }
    // The seek first: resumed before it, the paused place would be heard for a moment.
    const bool paused = player_.playState() == PlayState::Paused;
    seekTo(startMs);
    if (paused) player_.pauseToggle();
}

void Session::setSpeed(double speed) {
    // Only the speeds offered: the nearest of them to what a settings file may hold.
    speed = clampSpeed(speed);
    speed = *std::min_element(
        std::begin(kPlaybackSpeeds), std::end(kPlaybackSpeeds),
        [speed](double a, double b) { return std::abs(a - speed) < std::abs(b - speed); });
    player_.setSpeed(speed);
    state_.speed = player_.speed();
}

void Session::faster() {
    const auto next = std::find_if(std::begin(kPlaybackSpeeds), std::end(kPlaybackSpeeds),
                                   [this](double speed) { return speed > state_.speed; });
    if (next != std::end(kPlaybackSpeeds)) setSpeed(*next);
}

void Session::slower() {
    const auto next = std::find_if(std::rbegin(kPlaybackSpeeds), std::rend(kPlaybackSpeeds),
                                   [this](double speed) { return speed < state_.speed; });
    if (next != std::rend(kPlaybackSpeeds)) setSpeed(*next);
}

}  // namespace core
