#pragma once

#include <gtest/gtest.h>

#include <concepts>
#include <ostream>
#include <string>
#include <vector>

#include "core/session/session.h"
#include "support/fake_audio_player.h"
#include "support/fake_session_services.h"

// A session over fakes: what the player is told, what the user is told, what is on disk.
struct SessionRig {
    FakeAudioPlayer player;
    FakeFileAccess files;
    RecordingNoticeBoard notices;
    MarkingTextConverter converter;
    core::Session session{player, files, notices, converter};

    core::PlaybackState& state() { return session.state(); }
    core::LyricsDocument& document() { return session.document(); }

    // The state of a song that the clock has been showing for a while.
    void playingAt(int32_t positionMs, int32_t lengthMs) {
        auto& s = state();
        s.isPlaying = true;
        s.slider = {lengthMs, positionMs, lengthMs / 10, true};
        s.lastPosition = positionMs;
        s.clock.start();
        player.setPosition(positionMs);
        player.setLength(lengthMs);
        player.setPlayState(core::PlayState::Playing);
    }

    // Plays /m/a.mp3 with `lyrics` beside it as /m/a.lrc, so the banner shows them.
    void playWithLyrics(const std::string& lyrics) {
        files.put("/m/a.mp3");
        files.put("/m/a.lrc", lyrics);
        session.songs().text = "/m/a.mp3";
        session.play();
    }

    // Lyric lines with the given texts in column 4, under the header.
    void lyricLines(const std::vector<std::string>& texts) {
        document().setRowCount(static_cast<int>(texts.size()) + 1);
        for (std::size_t i = 0; i < texts.size(); ++i)
            document().setCell(core::kTextColumn, static_cast<int>(i) + 1, texts[i]);
    }

    std::vector<std::string> column(int column) const {
        std::vector<std::string> cells;
        const auto& doc = session.document();
        for (int row = 1; row < doc.rowCount(); ++row) cells.push_back(doc.cell(column, row));
        return cells;
    }
};

// Table rows name themselves, in test names and in failure messages. Each test file's tables
// live in its anonymous namespace, where the printer looks for PrintTo.
template <typename Case>
std::string caseName(const testing::TestParamInfo<Case>& row) {
    return row.param.name;
}

namespace {
template <typename Case>
requires std::same_as<decltype(Case::name), const char*>
void PrintTo(const Case& row, std::ostream* out) {
    *out << row.name;
}
}  // namespace
