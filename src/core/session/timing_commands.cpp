// Time stamping, even distribution and the lyric banner's preview.
#include <algorithm>
#include <cmath>

#include "core/lyrics/lrc_file_name.h"
#include "core/session/file_access.h"
#include "core/session/notice.h"
#include "core/session/session.h"
#include "core/songs/audio_player.h"
#include "core/timing/even_distribution.h"
#include "core/timing/preview_loader.h"
#include "core/timing/preview_tick.h"
#include "core/timing/reaction_time.h"
#include "core/timing/time_text.h"

namespace core {

void Session::setReactionTime(int32_t ms) {
    reactionTimeMs_ = appliedReactionTime(ms);
}

void Session::stamp(GridCell chosen, CellChoice how) {
    if (chosen.column >= kTextColumn || chosen.row < 1) return;
    const std::optional<int64_t> heard = stampTime(how);
    if (!heard) return;
    document_.setCell(chosen.column, chosen.row, stampTagText(*heard, tagPrecision_));
    history_.record(document_);
}

std::optional<int64_t> Session::stampTime(CellChoice how) {
    if (!state_.isPlaying) return std::nullopt;
    // Moving through the grid never overwrites a tag by accident: a jump never stamps, and a
    // step only while the song moves on (while paused every row passed would get one time).
    if (how == CellChoice::JumpKey) return std::nullopt;
    // The time heard at the input, not the clock's text, which is up to a tick old.
    int64_t heard = player_.position();
    if (how == CellChoice::StepKey && player_.playState() == PlayState::Paused) return std::nullopt;
    // The user pressed a reaction time after the line began; played slower, that wait covers
    // less of the song.
    if (reactionTimeMs_ > 0) {
        const auto songMs = static_cast<int32_t>(std::lround(reactionTimeMs_ * state_.speed));
        heard = std::max<int64_t>(heard - songMs, 0);
    }
    return heard;
}

void Session::distributeEvenly() {
    if (!files_.exists(songs_.text)) {
        notices_.show(Notice::OpenSongFirst);
        return;
    }
    if (document_.rowCount() < 3) {
        notices_.show(Notice::OpenLyricsFirst);
        return;
    }
    play();
    const int32_t length = player_.length();
    const int lyricRows = document_.rowCount() - 1;
    const std::vector<std::string> tags = evenTimeTags(length, lyricRows, tagPrecision_);
    for (int row = 1; row <= lyricRows; ++row) {
        document_.setCell(0, row, tags[static_cast<std::size_t>(row - 1)]);
    }
    history_.record(document_);
}

void Session::loadPreview() {
    const std::string lyricsPath = lrcFileNameFor(songs_.text);
    if (!files_.exists(lyricsPath)) {
        // Lyrics stored in the song stand in for a missing file beside it.
        if (const std::optional<std::string> stored = storedLyricsOfSong()) {
            state_.bannerVisible = true;
            state_.previewEncoding = TextEncoding::Utf8;
            core::loadPreview(*stored, state_.preview);
            state_.previewTick.start();
            return;
        }
        state_.bannerVisible = false;
        state_.previewTick.stop();
        return;
    }
    state_.bannerVisible = true;
    const FileBuffer bytes = files_.readLyrics(lyricsPath);
    // The banner keeps its line, in the encoding it was read in, until this file's first line.
    state_.previewEncoding = detectEncoding(bytes.view());
    core::loadPreview(bytes.view(), state_.preview);
    state_.previewTick.start();
}

void Session::previewTick() {
    std::optional<std::string> caption = core::previewTick(state_.preview, player_.position());
    if (!caption) return;
    state_.bannerText = std::move(*caption);
    state_.bannerEncoding = state_.previewEncoding;
}

}  // namespace core
