// Timing from the keyboard: Space, nudging, play from a row and shifting every tag.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/session/session.h"
#include "session_rig.h"

using core::GridCell;
using core::PlayState;
using Log = std::vector<std::string>;

namespace {

// Runs the timing commands of a session on a SessionRig and checks the tags in the grid and the
// commands the player received. A cell is given as column and row: columns 0 to 3 hold tags,
// column 4 the text, and lyric rows count from 1. Tables cover stampAndAdvance and playFromRow,
// and single tests cover nudging, shifting all tags and the speed steps.
struct SpaceCase {
    const char* name;
    bool playing;
    GridCell current;
    std::optional<GridCell> next;
    std::vector<std::string> column0;
    std::vector<std::string> column2;
};

// The clock stands at 62345 ms, and the stamp rounds it to hundredths, from 01:02.345 up to
// 01:02.35. A missing next cell means that nothing was stamped, while the last row is stamped and
// returned as the cell to stay on.
const SpaceCase kSpaceCases[] = {
    {"stamps_and_moves_down", true, {0, 1}, GridCell{0, 2}, {"[01:02.35]", "", ""}, {"", "", ""}},
    {"in_its_own_column", true, {2, 2}, GridCell{2, 3}, {"", "", ""}, {"", "[01:02.35]", ""}},
    {"text_column_stamps_the_first",
     true,
     {4, 1},
     GridCell{4, 2},
     {"[01:02.35]", "", ""},
     {"", "", ""}},
    {"last_row_stays", true, {0, 3}, GridCell{0, 3}, {"", "", "[01:02.35]"}, {"", "", ""}},
    {"not_playing_does_nothing", false, {0, 1}, std::nullopt, {"", "", ""}, {"", "", ""}},
    {"no_current_row", true, {0, 0}, std::nullopt, {"", "", ""}, {"", "", ""}},
};

class SpaceTable : public testing::TestWithParam<SpaceCase> {};

TEST_P(SpaceTable, stamps_the_current_row_once_and_moves_down) {
    const SpaceCase& c = GetParam();
    SessionRig rig;
    rig.lyricLines({"a", "b", "c"});
    rig.playingAt(62345, 180000);
    // Agrees with the position of 62345 ms, so the expected stamp is the same whichever of the two
    // it is taken from.
    rig.state().clockText = "01:02.345";
    // Set after playingAt so that the value of the case is the one that stands.
    rig.state().isPlaying = c.playing;

    EXPECT_EQ(rig.session.stampAndAdvance(c.current), c.next);
    EXPECT_EQ(rig.column(0), c.column0);
    EXPECT_EQ(rig.column(2), c.column2);
}

INSTANTIATE_TEST_SUITE_P(Keys, SpaceTable, testing::ValuesIn(kSpaceCases), caseName<SpaceCase>);

// Amounts are in milliseconds: 10 takes 00:11.00 to 00:11.01, and -100 takes 00:10.00 to 00:09.90.
// The two tags share a row, so each call also shows that the other column is left alone.
TEST(Nudge, moves_the_current_rows_tag_and_leaves_other_cells) {
    SessionRig rig;
    rig.lyricLines({"a", "b"});
    rig.document().setCell(0, 1, "[00:10.00]");
    rig.document().setCell(1, 1, "[00:11.00]");
    rig.session.nudge({1, 1}, 10);
    rig.session.nudge({4, 1}, -100);  // the text column: the first tag column
    rig.session.nudge({0, 2}, 10);    // no tag: nothing
    EXPECT_EQ(rig.column(0), (std::vector<std::string>{"[00:09.90]", ""}));
    EXPECT_EQ(rig.column(1), (std::vector<std::string>{"[00:11.01]", ""}));
}

struct ReplayCase {
    const char* name;
    int currentRow;
    bool playing;
    PlayState playerState;
    Log commands;
};

// Line 1 at 1.5 s, line 2 untagged, line 3 at 30 s (in its second tag column), line 4 untagged.
const ReplayCase kReplayCases[] = {
    {"lead_of_two_seconds", 3, true, PlayState::Playing, {"seek 28000"}},
    {"untagged_uses_the_row_above", 4, true, PlayState::Playing, {"seek 28000"}},
    {"lead_clamped_at_zero", 2, true, PlayState::Playing, {"seek 0"}},
    // Sought before it is heard: no moment of the paused place or of the song's opening.
    {"paused_resumes_there", 3, true, PlayState::Paused, {"seek 28000", "pauseToggle"}},
    {"starts_the_song_there",
     3,
     false,
     PlayState::Stopped,
     {"load /s/song.mp3", "seek 28000", "start"}},
};

class ReplayTable : public testing::TestWithParam<ReplayCase> {};

// The target is the row's time less 2000 ms: 30000 gives 28000, and row 2 borrows 1500 from row 1,
// which would fall below zero and becomes 0. The exact command log also fixes the order, with the
// seek before start or pauseToggle.
TEST_P(ReplayTable, plays_from_the_row_with_a_lead) {
    const ReplayCase& c = GetParam();
    SessionRig rig;
    rig.lyricLines({"a", "b", "c", "d"});
    rig.document().setCell(0, 1, "[00:01.50]");
    rig.document().setCell(1, 3, "[00:30.00]");
    rig.files.put("/s/song.mp3", "");
    rig.session.songs().text = "/s/song.mp3";
    if (c.playing) rig.playingAt(100000, 180000);
    // Comes after playingAt so that the paused case has a session that counts as playing over a
    // player that is paused.
    rig.player.setPlayState(c.playerState);

    rig.session.playFromRow({0, c.currentRow});

    EXPECT_EQ(rig.player.commandLog(), c.commands);
    EXPECT_TRUE(rig.state().isPlaying);
}

INSTANTIATE_TEST_SUITE_P(Rows, ReplayTable, testing::ValuesIn(kReplayCases), caseName<ReplayCase>);

TEST(Replay, a_song_that_cannot_play_is_not_sought) {
    SessionRig rig;
    rig.lyricLines({"a"});
    // This path is not put into rig.files, so the play is refused with a notice and the seek must
    // not follow.
    rig.session.songs().text = "/s/missing.mp3";
    rig.session.playFromRow({0, 1});
    EXPECT_EQ(rig.notices.notices, (std::vector<core::Notice>{core::Notice::SongMissing}));
    EXPECT_EQ(rig.player.count(AudioOp::Seek), 0);
}

TEST(ShiftAll, moves_every_time_tag_and_stops_at_zero) {
    SessionRig rig;
    rig.lyricLines({"a", "b"});
    rig.document().setCell(0, 1, "[00:01.00]");
    rig.document().setCell(3, 1, "[00:10.500]");
    rig.document().setCell(0, 2, "[ti:title]");  // no time tag: stays
    rig.document().setCell(1, 2, "[01:00]");     // too coarse for the shift: takes hundredths

    // Takes 1.5 s off each time: 1000 ms would go negative and stops at 0, and 10500 becomes 9000
    // and keeps its three decimals. The tag of 60000 without decimals becomes 58500, which needs
    // hundredths to be written.
    rig.session.shiftAllTags(-1500);

    EXPECT_EQ(rig.column(0), (std::vector<std::string>{"[00:00.00]", "[ti:title]"}));
    EXPECT_EQ(rig.column(1), (std::vector<std::string>{"", "[00:58.50]"}));
    EXPECT_EQ(rig.column(3), (std::vector<std::string>{"[00:09.000]", ""}));
    EXPECT_EQ(rig.column(4), (std::vector<std::string>{"a", "b"}));
}

}  // namespace

namespace {

TEST(Speed, steps_through_the_speeds_and_stops_at_the_ends) {
    SessionRig rig;
    std::vector<double> seen;
    for (int step = 0; step < 5; ++step) {
        rig.session.slower();
        seen.push_back(rig.state().speed);
    }
    // Four steps go from full speed to 0.5 and the fifth has nowhere to go. The comparison is
    // exact, so a speed worked out by adding up steps could fail it through rounding.
    EXPECT_EQ(seen, (std::vector<double>{0.9, 0.75, 0.6, 0.5, 0.5}));
    rig.session.faster();
    EXPECT_EQ(rig.state().speed, 0.6);
    EXPECT_EQ(rig.player.speed(), 0.6);
    // 0.8 lies 0.05 from 0.75 and 0.1 from 0.9.
    rig.session.setSpeed(0.8);  // what a settings file may hold: the nearest offered
    EXPECT_EQ(rig.state().speed, 0.75);
    rig.session.setSpeed(3.0);
    EXPECT_EQ(rig.state().speed, 1.0);
    rig.session.faster();
    EXPECT_EQ(rig.player.speed(), 1.0);
}

}  // namespace
