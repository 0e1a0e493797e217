// The waveform strip's commands: dragging a tag, seeking by a click, and auditioning a tag.
#include <algorithm>
#include <cmath>

#include "core/lyrics/lrc_lines.h"
#include "core/session/session.h"
#include "core/songs/audio_player.h"
#include "core/timing/follow_along.h"
#include "core/timing/tag_shift.h"

namespace core {

// Moves a tag to the absolute time ms. Row 0 holds no lyrics and is refused. A word tag is changed
// in the row's plan, a line tag directly in its cell.
void Session::retimeTag(const TagRef& tag, int32_t ms) {
    if (tag.row < 1 || tag.row >= document_.rowCount()) return;
    if (tag.word) {
        // Copied first, because wordCursorOn may replace the cursor and the history needs the one
        // from before the change.
        const std::optional<WordCursor> before = wordCursor_;
        WordCursor& cursor = wordCursorOn(tag.row);
        if (*tag.word >= cursor.plan.words.size()) return;
        std::optional<WordTag>& start = cursor.plan.words[*tag.word].start;
        if (!start) return;
        // The shift wants a difference, not a target: a word at 12000 dragged to 12500 is shifted
        // by 500.
        std::optional<std::string> moved =
            shiftedTimeTag(start->written, ms - start->ms, tagPrecision_);
        if (!moved || *moved == start->written) return;
        // The time is read back from the new text, so the two agree. Braces evaluate from left to
        // right, so it is read before the text is moved away.
        start = WordTag{timeTagMs(*moved), std::move(*moved)};
        recordWordChange(before);
        return;
    }
    if (tag.column < 0 || tag.column >= kTextColumn) return;
    const std::string& cell = document_.cell(tag.column, tag.row);
    if (!isTimeTag(cell)) return;
    std::optional<std::string> moved = shiftedTimeTag(cell, ms - timeTagMs(cell), tagPrecision_);
    if (!moved) return;
    document_.setCell(tag.column, tag.row, std::move(*moved));
    history_.record(document_);
}

void Session::seekFromStrip(int32_t ms) {
    ms = std::max(ms, 0);
    // A paused song still counts as playing, so it is only moved; with nothing playing, the click
    // starts the song there.
    if (!state_.isPlaying) {
        playFrom(ms);
        return;
    }
    seekTo(ms);
}

// Tries the current word's start, or the line's end tag past the last word, then the cell's own
// tag, then the row's first. It reads the plan through wordPlanOf, so asking never moves the word
// cursor.
std::optional<int32_t> Session::auditionTagMs(GridCell current) const {
    if (current.row < 1 || current.row >= document_.rowCount()) return std::nullopt;
    if (const std::optional<std::size_t> word = currentWordOf(current.row)) {
        const WordPlan plan = wordPlanOf(current.row);
        if (*word < plan.words.size() && plan.words[*word].start)
            return plan.words[*word].start->ms;
        if (*word == plan.words.size() && plan.end) return plan.end->ms;
    }
    const std::string& cell =
        document_.cell(current.column < kTextColumn ? current.column : 0, current.row);
    if (isTimeTag(cell)) return timeTagMs(cell);
    return firstTagMs(document_.row(current.row));
}

// A tag at 0 gives an empty range, which audition refuses; a tag nearer to the start than
// kAuditionMs is heard from 0.
void Session::auditionBefore(GridCell current) {
    if (const std::optional<int32_t> tag = auditionTagMs(current))
        audition(std::max(*tag - kAuditionMs, 0), *tag);
}

void Session::auditionAfter(GridCell current) {
    if (const std::optional<int32_t> tag = auditionTagMs(current))
        audition(*tag, *tag + kAuditionMs);
}

void Session::audition(int32_t fromMs, int32_t toMs) {
    if (toMs <= fromMs) return;
    if (!state_.isPlaying) {
        playFrom(fromMs);
        // playFrom has already shown why the song could not start.
        if (!state_.isPlaying) return;
    } else {
        // The seek first: resumed before it, the paused place would be heard for a moment.
        const bool paused = player_.playState() == PlayState::Paused;
        seekTo(fromMs);
        if (paused) player_.pauseToggle();
    }
    // Set last, because playFrom clears any earlier end.
    state_.auditionEndMs = toMs;
    ++state_.auditionStarts;
}

// Turns the song time left into real time: 1500 ms of song at half speed take 3000 ms. Rounded up
// so that the wait doesn't end early, and 0 once the end has passed.
std::optional<int32_t> Session::auditionWaitMs() {
    if (!state_.auditionEndMs) return std::nullopt;
    const double left = double(*state_.auditionEndMs) - player_.position();
    const double speed = player_.speed() > 0 ? player_.speed() : 1;
    return std::max(0, static_cast<int32_t>(std::ceil(left / speed)));
}

void Session::auditionTick() {
    if (!state_.auditionEndMs) return;
    const PlayState playing = player_.playState();
    // Paused or ended meanwhile: nothing left to stop.
    if (playing != PlayState::Playing && playing != PlayState::Stopped) {
        state_.auditionEndMs.reset();
        return;
    }
    // Woken too early, for instance after a seek back: the end stays set, so auditionWaitMs can
    // give a new wait.
    if (player_.position() < *state_.auditionEndMs) return;
    state_.auditionEndMs.reset();
    // This call is a toggle, so it is made only while the song is playing.
    if (playing == PlayState::Playing) player_.pauseToggle();
}

}  // namespace core
