// The start watch, the playback clock and the position slider of the session.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "core/session/session.h"
#include "session_rig.h"

using core::PlayState;
using Log = std::vector<std::string>;

namespace {

struct StartWatchCase {
    const char* name;
    PlayState playState;
    int32_t length;
    // after; for a state other than Playing everything stays as it was
    int32_t maxValue;
    int32_t increment;
    std::string lengthText;
};

const StartWatchCase kStartWatchCases[] = {
    {"not_yet_loaded", PlayState::NoClip, 225000, 100, 10000, "old"},
    {"stopped", PlayState::Stopped, 225000, 100, 10000, "old"},
    {"paused", PlayState::Paused, 225000, 100, 10000, "old"},
    {"playing", PlayState::Playing, 225000, 225000, 22500, "03:45"},
    {"half_second_rounds_down_to_even", PlayState::Playing, 2500, 2500, 250, "00:02"},
    {"half_second_rounds_up_to_even", PlayState::Playing, 3500, 3500, 350, "00:04"},
    {"increment_truncates", PlayState::Playing, 225009, 225009, 22500, "03:45"},
    {"hundred_minutes", PlayState::Playing, 6000000, 6000000, 600000, "100:00"},
};

class StartWatchTable : public testing::TestWithParam<StartWatchCase> {};

TEST_P(StartWatchTable, starts_the_clock_once_the_player_plays) {
    const StartWatchCase& c = GetParam();
    SessionRig rig;
    auto& s = rig.state();
    s.isPlaying = true;
    s.startWatch.start();
    s.lengthText = "old";
    rig.player.setPlayState(c.playState);
    rig.player.setLength(c.length);

    rig.session.startWatchTick();

    const bool playing = c.playState == PlayState::Playing;
    EXPECT_TRUE(rig.player.commandLog().empty());
    EXPECT_EQ(s.slider.maxValue, c.maxValue);
    EXPECT_EQ(s.slider.increment, c.increment);
    EXPECT_EQ(s.slider.value, 0);
    EXPECT_EQ(s.slider.enabled, playing);
    EXPECT_EQ(s.lengthText, c.lengthText);
    EXPECT_EQ(s.clock.running, playing);
    EXPECT_EQ(s.startWatch.running, !playing);  // polls on until the player plays
}

INSTANTIATE_TEST_SUITE_P(Session, StartWatchTable, testing::ValuesIn(kStartWatchCases),
                         caseName<StartWatchCase>);

struct ClockCase {
    const char* name;
    int32_t lastPosition;  // where the clock put the slider at its previous tick
    int32_t position;
    int32_t length;
    Log commands;
    bool ended;
    std::string clockText;  // after a tick that did not end the song
};

const ClockCase kClockCases[] = {
    {"normal_step", 10000, 10050, 300000, {}, false, "00:10.050"},
    {"paused_same_position", 10000, 10000, 300000, {}, false, "00:10.000"},
    {"minutes_and_milliseconds", 187000, 187045, 300000, {}, false, "03:07.045"},
    {"first_milliseconds", 0, 5, 300000, {}, false, "00:00.005"},
    {"step_just_under_a_jump", 10000, 11999, 300000, {}, false, "00:11.999"},
    // The user's seeks went to the player already: the clock only shows where it is.
    {"jump_forward_is_only_shown", 10000, 12000, 300000, {}, false, "00:12.000"},
    {"jump_back_is_only_shown", 20000, 15000, 300000, {}, false, "00:15.000"},
    {"500_left_is_not_the_end", 299450, 299500, 300000, {}, false, "04:59.500"},
    {"499_left_ends", 299450, 299501, 300000, {"stop"}, true, ""},
    {"past_the_end_ends", 299450, 300100, 300000, {"stop"}, true, ""},
    {"song_shorter_than_half_a_second", 0, 0, 400, {"stop"}, true, ""},
};

class ClockTable : public testing::TestWithParam<ClockCase> {};

TEST_P(ClockTable, follows_the_player) {
    const ClockCase& c = GetParam();
    SessionRig rig;
    rig.playingAt(c.lastPosition, c.length);
    auto& s = rig.state();
    s.clockText = "earlier";
    s.previewTick.start();
    s.bannerVisible = true;
    rig.player.setPosition(c.position);

    rig.session.clockTick();

    EXPECT_EQ(rig.player.commandLog(), c.commands);
    EXPECT_EQ(s.clockText, c.clockText);
    EXPECT_EQ(s.isPlaying, !c.ended);
    EXPECT_EQ(s.clock.running, !c.ended);
    EXPECT_EQ(s.previewTick.running, !c.ended);
    EXPECT_EQ(s.slider.enabled, !c.ended);
    EXPECT_TRUE(s.bannerVisible);  // the banner keeps its last line after the end
    if (c.ended) {
        EXPECT_EQ(s.slider.value, 0);
        EXPECT_EQ(s.lastPosition, 0);
    } else {
        EXPECT_EQ(s.slider.value, c.position);
        EXPECT_EQ(s.lastPosition, c.position);
    }
}

INSTANTIATE_TEST_SUITE_P(Session, ClockTable, testing::ValuesIn(kClockCases), caseName<ClockCase>);

// A jump seeks once; the clock's next ticks follow without seeking again.
TEST(SessionClock, a_jump_seeks_once_then_the_clock_follows) {
    SessionRig rig;
    rig.playingAt(61000, 300000);
    rig.player.setPosition(61000);
    rig.session.jumpForward();
    rig.player.setPosition(66000);
    rig.session.clockTick();
    rig.player.setPosition(66050);
    rig.session.clockTick();
    EXPECT_EQ(rig.player.commandLog(), (Log{"seek 66000"}));
    EXPECT_EQ(rig.state().clockText, "01:06.050");
}

// The clock finds the row whose time has come, also one stamped a moment ago; playing that
// stops, by Stop or at the song's end, or a new play forgets it.
TEST(SessionClock, follows_the_row_whose_time_has_come) {
    SessionRig rig;
    rig.lyricLines({"one", "two", "three"});
    rig.document().setCell(0, 1, "[00:01.00]");
    rig.document().setCell(1, 2, "[00:02.00]");
    rig.playingAt(0, 300000);
    auto& s = rig.state();
    const std::pair<int32_t, std::optional<int>> ticks[] = {
        {500, std::nullopt}, {1000, 1}, {1999, 1}, {2000, 2}, {2050, 2}, {1500, 1}};
    for (const auto& [position, row] : ticks) {
        rig.player.setPosition(position);
        rig.session.clockTick();
        EXPECT_EQ(s.followRow, row) << "at " << position;
    }
    rig.session.stamp({0, 3});
    rig.session.clockTick();
    EXPECT_EQ(s.followRow, 3);

    rig.session.stop();
    EXPECT_EQ(s.followRow, std::nullopt);

    rig.playingAt(2000, 3000);
    rig.session.clockTick();
    ASSERT_EQ(s.followRow, 2);     // row 3 was stamped at 1.5 s
    rig.player.setPosition(2600);  // under 500 ms left: the end of the song
    rig.session.clockTick();
    EXPECT_EQ(s.followRow, std::nullopt);

    s.followRow = 2;
    rig.files.put("/m/a.mp3");
    rig.session.songs().text = "/m/a.mp3";
    rig.session.play();
    EXPECT_EQ(s.followRow, std::nullopt);
}

// In a word-timed row the clock also finds the word being sung; a row without word times has
// none, and Stop forgets it with the row.
TEST(SessionClock, finds_the_word_sung_in_the_followed_row) {
    SessionRig rig;
    rig.lyricLines({"one", "two"});
    rig.document().setCell(0, 1, "[00:01.00]");
    rig.document().setCell(core::kTextColumn, 1, "<00:01.00>a <00:01.50>b <00:02.00>");
    rig.document().setCell(0, 2, "[00:03.00]");
    rig.playingAt(0, 300000);
    auto& s = rig.state();
    const std::tuple<int32_t, std::optional<int>, std::optional<std::size_t>> ticks[] = {
        {500, std::nullopt, std::nullopt},
        {1000, 1, 0},
        {1499, 1, 0},
        {1500, 1, 1},
        {2000, 1, std::nullopt},
        {3000, 2, std::nullopt},
        {1200, 1, 0}};
    for (const auto& [position, row, word] : ticks) {
        rig.player.setPosition(position);
        rig.session.clockTick();
        EXPECT_EQ(s.followRow, row) << "at " << position;
        EXPECT_EQ(s.followWord, word) << "at " << position;
    }
    rig.session.stop();
    EXPECT_EQ(s.followWord, std::nullopt);
}

// A player still finding the length (a cut stream it decodes to the end to count) reports 0: the
// song plays and the clock runs meanwhile, and the slider and the length label follow at the
// tick after the length is known. Until then only the player's own end ends the play.
TEST(SessionClock, plays_on_while_the_length_is_found) {
    SessionRig rig;
    auto& s = rig.state();
    s.isPlaying = true;
    s.startWatch.start();
    s.lengthText = "old";
    rig.player.setPlayState(PlayState::Playing);
    rig.player.setLength(0);
    rig.session.startWatchTick();
    EXPECT_TRUE(s.clock.running);
    EXPECT_FALSE(s.startWatch.running);
    EXPECT_FALSE(s.slider.enabled);
    EXPECT_EQ(s.lengthText, "");

    rig.player.setPosition(1200);
    rig.session.clockTick();
    EXPECT_TRUE(s.isPlaying);
    EXPECT_EQ(s.clockText, "00:01.200");
    EXPECT_FALSE(s.slider.enabled);

    rig.player.setLength(10800000);
    rig.player.setPosition(1250);
    rig.session.clockTick();
    EXPECT_TRUE(s.slider.enabled);
    EXPECT_EQ(s.slider.maxValue, 10800000);
    EXPECT_EQ(s.slider.value, 1250);
    EXPECT_EQ(s.lengthText, "180:00");
    EXPECT_TRUE(rig.player.commandLog().empty()) << "no seek";

    SessionRig ending;
    ending.state().isPlaying = true;
    ending.player.setPlayState(PlayState::Playing);
    ending.session.startWatchTick();
    ending.player.setPosition(5000);
    ending.player.setPlayState(PlayState::Ended);
    ending.session.clockTick();
    EXPECT_FALSE(ending.state().isPlaying);
    EXPECT_FALSE(ending.state().clock.running);
}

// A player that fails at a tick (its sound server died) has stopped: the play ends here too, the
// error goes on to the error box, and a stamp takes no time from the clock that stood still.
TEST(SessionClock, a_player_failing_at_a_tick_ends_the_play) {
    for (const bool atStartWatch : {false, true}) {
        SessionRig rig;
        rig.lyricLines({"one", "two"});
        rig.playingAt(1000, 300000);
        rig.player.setPosition(1500);
        rig.session.clockTick();
        ASSERT_EQ(rig.state().clockText, "00:01.500");
        rig.state().startWatch.start();

        const char* lost = "Playback stopped: the connection to the sound server was lost";
        rig.player.failWith(atStartWatch ? AudioOp::PlayState : AudioOp::Position, lost);
        try {
            if (atStartWatch) {
                rig.session.startWatchTick();
            } else {
                rig.session.clockTick();
            }
            ADD_FAILURE() << "the error was not passed on";
        } catch (const core::AudioError& error) {
            EXPECT_STREQ(error.what(), lost);
        }
        const auto& s = rig.state();
        EXPECT_FALSE(s.isPlaying);
        EXPECT_FALSE(s.clock.running);
        EXPECT_FALSE(s.startWatch.running);
        EXPECT_FALSE(s.slider.enabled);
        rig.session.stamp({0, 1});
        EXPECT_EQ(rig.document().cell(0, 1), "") << "stamped from a dead clock";
    }
}

// The clock keeps what it worked out from the lines only while they stay as they were: every
// kind of change shows at the next tick.
TEST(SessionClock, follows_every_change_of_the_lines) {
    SessionRig rig;
    rig.files.put("/l/song.lrc", "[00:01.00]one\n[00:02.00]two\nthree\n");
    rig.session.openLyrics("/l/song.lrc", core::LyricsFormat::Lrc, {0, 1});
    rig.playingAt(0, 300000);
    rig.player.setPosition(2500);
    const auto rowAfter = [&](auto&& change) {
        change();
        rig.session.clockTick();
        return rig.state().followRow;
    };
    EXPECT_EQ(rowAfter([] {}), 2);
    EXPECT_EQ(rowAfter([&] { rig.session.stamp({1, 3}); }), 3);
    EXPECT_EQ(rowAfter([&] { rig.session.undo({1, 3}); }), 2);
    EXPECT_EQ(rowAfter([&] { rig.session.redo({1, 3}); }), 3);
    EXPECT_EQ(rowAfter([&] { rig.session.insertLineAfter({0, 0}); }), 4);
    EXPECT_EQ(rowAfter([&] { rig.session.deleteLine({0, 4}); }), 3);
    EXPECT_EQ(rowAfter([&] { rig.document().setCell(0, 3, "typed"); }), 2);
    EXPECT_EQ(rowAfter([&] { rig.document().setRowCount(1); }), std::nullopt);
}

struct SliderMoveCase {
    const char* name;
    int32_t lastPosition;
    int32_t movedTo;
    Log commands;
};

// Every real move by the user seeks, however short.
const SliderMoveCase kSliderMoveCases[] = {
    {"forward_2000_seeks", 30000, 32000, {"seek 32000"}},
    {"forward_1999_seeks", 30000, 31999, {"seek 31999"}},
    {"back_2000_seeks", 30000, 28000, {"seek 28000"}},
    {"back_1999_seeks", 30000, 28001, {"seek 28001"}},
    {"to_the_start", 30000, 0, {"seek 0"}},
    {"same_value_is_no_change", 30000, 30000, {}},
};

class SliderMoveTable : public testing::TestWithParam<SliderMoveCase> {};

TEST_P(SliderMoveTable, seeks_for_every_move_of_the_user) {
    const SliderMoveCase& c = GetParam();
    SessionRig rig;
    rig.playingAt(c.lastPosition, 300000);
    rig.session.sliderMoved(c.movedTo);
    EXPECT_EQ(rig.player.commandLog(), c.commands);
    EXPECT_EQ(rig.state().slider.value, c.movedTo);
    EXPECT_EQ(rig.state().lastPosition, c.lastPosition);  // only the clock moves it
}

INSTANTIATE_TEST_SUITE_P(Session, SliderMoveTable, testing::ValuesIn(kSliderMoveCases),
                         caseName<SliderMoveCase>);

// A click on the track seeks with its step; the release after it seeks no more, and the song
// plays on as it did.
TEST(SessionSlider, click_seeks_once) {
    SessionRig rig;
    rig.playingAt(30000, 300000);
    rig.session.sliderMoved(60000);
    rig.session.sliderClicked();
    EXPECT_EQ(rig.player.commandLog(), (Log{"seek 60000"}));
    EXPECT_TRUE(rig.state().isPlaying);
}

// Play, the start watch and the clock together, as the timers run them.
TEST(SessionClock, a_play_from_start_to_end) {
    SessionRig rig;
    rig.files.put("/m/a.mp3");
    rig.session.songs().text = "/m/a.mp3";
    rig.session.play();
    rig.session.startWatchTick();  // the player is not playing yet
    EXPECT_FALSE(rig.state().clock.running);

    rig.player.setPlayState(PlayState::Playing);
    rig.player.setLength(4000);
    rig.session.startWatchTick();
    for (int32_t position : {50, 100, 3400, 3600}) {
        rig.player.setPosition(position);
        rig.session.clockTick();
    }

    // 3400 is a jump of 3300 from 100, which the clock only shows.
    EXPECT_EQ(rig.player.commandLog(), (Log{"load /m/a.mp3", "start", "stop"}));
    const auto& s = rig.state();
    EXPECT_FALSE(s.isPlaying);
    EXPECT_FALSE(s.clock.running);
    EXPECT_FALSE(s.startWatch.running);
    EXPECT_EQ(s.clockText, "");
    EXPECT_EQ(s.lengthText, "00:04");
    EXPECT_EQ(s.slider.value, 0);
    EXPECT_FALSE(s.slider.enabled);
}

}  // namespace
