// Play, stop, pause, previous and next song, and the 5-second jumps of the session, each case a
// state before, a command, the player's commands and the state after.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "core/session/session.h"
#include "session_rig.h"

using core::Notice;
using Log = std::vector<std::string>;

namespace {

// Used for positions where adding 5000 would overflow an int32_t.
constexpr int32_t kMax = std::numeric_limits<int32_t>::max();

// The fields up to failing describe the session, files and player before play(); the rest is what
// must hold after it. An empty failing means that no player operation fails.
struct PlayCase {
    const char* name;
    // before
    bool songExists;
    bool lyricsNextToSong;
    int32_t sliderValue;  // not 0: a song is playing or paused
    // Counts on its own only when sliderValue is 0: the song has then been started but has not yet
    // reached playing.
    bool wasPlaying;
    std::optional<AudioOp> failing;
    // after
    Log commands;
    std::vector<Notice> notices;
    bool isPlaying;
    bool startWatchArmed;  // started by this play
    // False in every row, even after a good start: play() arms the start watch and does not run
    // the clock itself.
    bool clockRunning;
    bool bannerVisible;
    bool previewRunning;
};

// The order is stop, check the file, load, start, then the preview. A failure skips the steps up
// to the preview but not the preview itself, so lyrics beside a missing or unplayable song still
// bring up the banner. Stop depends on the slider: at 42000 the song is stopped first, while a
// song still starting, with the slider at 0, gets no stop.
const PlayCase kPlayCases[] = {
    {"idle_song_starts",
     true,
     false,
     0,
     false,
     {},
     {"load /m/a.mp3", "start"},
     {},
     true,
     true,
     false,
     false,
     false},
    {"missing_song_only_tells",
     false,
     false,
     0,
     false,
     {},
     {},
     {Notice::SongMissing},
     false,
     false,
     false,
     false,
     false},
    {"failing_load",
     true,
     false,
     0,
     false,
     AudioOp::Load,
     {"load /m/a.mp3"},
     {Notice::SongNotPlayable},
     false,
     false,
     false,
     false,
     false},
    {"failing_start",
     true,
     false,
     0,
     false,
     AudioOp::Start,
     {"load /m/a.mp3", "start"},
     {Notice::SongNotPlayable},
     false,
     false,
     false,
     false,
     false},
    {"playing_song_is_stopped_first",
     true,
     false,
     42000,
     true,
     {},
     {"stop", "load /m/a.mp3", "start"},
     {},
     true,
     true,
     false,
     false,
     false},
    {"playing_then_missing_song_stops",
     false,
     false,
     42000,
     true,
     {},
     {"stop"},
     {Notice::SongMissing},
     false,
     false,
     false,
     false,
     false},
    {"starting_song_is_not_stopped",
     true,
     false,
     0,
     true,
     {},
     {"load /m/a.mp3", "start"},
     {},
     true,
     true,
     false,
     false,
     false},
    {"lyrics_next_to_song_preview",
     true,
     true,
     0,
     false,
     {},
     {"load /m/a.mp3", "start"},
     {},
     true,
     true,
     false,
     true,
     true},
    {"preview_also_after_missing_song",
     false,
     true,
     0,
     false,
     {},
     {},
     {Notice::SongMissing},
     false,
     false,
     false,
     true,
     true},
    {"preview_also_after_failed_start",
     true,
     true,
     0,
     false,
     AudioOp::Start,
     {"load /m/a.mp3", "start"},
     {Notice::SongNotPlayable},
     false,
     false,
     false,
     true,
     true},
};

class PlayTable : public testing::TestWithParam<PlayCase> {};

TEST_P(PlayTable, play) {
    const PlayCase& c = GetParam();
    SessionRig rig;
    rig.session.songs().text = "/m/a.mp3";
    if (c.songExists) rig.files.put("/m/a.mp3");
    if (c.lyricsNextToSong) rig.files.put("/m/a.lrc", "[00:01.00]one\r\n");
    auto& s = rig.state();
    // An earlier song's banner and preview are on until this play decides.
    s.bannerVisible = true;
    // Both are switched on beforehand so that a false afterwards proves play() turned them off,
    // and is not just the initial state.
    s.previewTick.start();
    if (c.sliderValue != 0) {
        // Sets more than the slider: the song also counts as playing and the clock runs, which is
        // why the clock check below means something.
        rig.playingAt(c.sliderValue, 180000);
    } else if (c.wasPlaying) {
        s.isPlaying = true;  // started, the start watch still waiting
        s.startWatch.start();
    }
    if (c.failing) rig.player.failWith(*c.failing, "device busy");
    // Read after the setup, because the branch for a starting song has already started the watch
    // once. Comparing counts shows a new start even when the watch was running before.
    const uint32_t watchStartsBefore = s.startWatch.starts;

    rig.session.play();

    EXPECT_EQ(rig.player.commandLog(), c.commands);
    EXPECT_EQ(rig.notices.notices, c.notices);
    EXPECT_EQ(s.isPlaying, c.isPlaying);
    EXPECT_EQ(s.startWatch.starts, watchStartsBefore + (c.startWatchArmed ? 1 : 0));
    EXPECT_EQ(s.clock.running, c.clockRunning);
    EXPECT_EQ(s.bannerVisible, c.bannerVisible);
    EXPECT_EQ(s.previewTick.running, c.previewRunning);
    EXPECT_EQ(s.preview.count, c.lyricsNextToSong ? 1 : 0);  // the file next to the song, loaded
    if (c.sliderValue != 0) {
        // Stop ran: the slider is back at 0 without a seek, and it waits for the next start.
        EXPECT_EQ(s.slider.value, 0);
        EXPECT_FALSE(s.slider.enabled);
        EXPECT_EQ(s.lastPosition, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Session, PlayTable, testing::ValuesIn(kPlayCases), caseName<PlayCase>);

TEST(SessionStop, stops_player_and_clock_and_keeps_the_texts) {
    SessionRig rig;
    rig.playingAt(63000, 180000);
    auto& s = rig.state();
    // Not zero, so that the reset to 0 can be seen.
    s.lastPosition = 62950;
    s.clockText = "01:03.000";
    s.lengthText = "03:00";
    s.previewTick.start();
    s.bannerVisible = true;
    s.bannerText = "line";
    s.startWatch.start();  // a later start that never reached playing keeps polling

    rig.session.stop();

    EXPECT_EQ(rig.player.commandLog(), Log{"stop"});  // resetting the slider does not seek
    EXPECT_FALSE(s.isPlaying);
    EXPECT_FALSE(s.clock.running);
    EXPECT_FALSE(s.previewTick.running);
    // stop() ends the clock and the preview tick but leaves the start watch alone.
    EXPECT_TRUE(s.startWatch.running);
    EXPECT_EQ(s.lastPosition, 0);
    EXPECT_EQ(s.slider.value, 0);
    EXPECT_FALSE(s.slider.enabled);
    EXPECT_EQ(s.clockText, "01:03.000");
    EXPECT_EQ(s.lengthText, "03:00");
    // The banner stays up with its last line; only the tick that would change it has ended.
    EXPECT_TRUE(s.bannerVisible);
    EXPECT_EQ(s.bannerText, "line");
}

TEST(SessionPause, only_toggles_the_player) {
    SessionRig rig;
    rig.playingAt(63000, 180000);
    rig.session.pauseToggle();
    EXPECT_EQ(rig.player.commandLog(), Log{"pauseToggle"});
    // A paused song still counts as playing for the session, with its clock running; the
    // difference between paused and playing is left to the player.
    EXPECT_TRUE(rig.state().isPlaying);
    EXPECT_TRUE(rig.state().clock.running);
    EXPECT_EQ(rig.state().slider.value, 63000);
}

enum class Move { Previous, Next };

// current is a zero-based index into entries, with -1 for no selection. When a step does nothing,
// commands is empty and both current and the text stay as they were.
struct SongStepCase {
    const char* name;
    std::vector<std::string> entries;
    int current;
    int32_t sliderValue;
    Move move;
    Log commands;
    int currentAfter;
    std::string textAfter;
};

// Must stay above the table that copies it: objects in one source file are initialised in order of
// definition, and a table placed first would copy an empty vector.
const std::vector<std::string> kThree = {"/m/a.mp3", "/m/b.mp3", "/m/c.mp3"};

// Next moves to current + 1 if that entry exists, so -1 leads to the first entry, while 2 of 3 and
// the stray 5 do nothing. Previous needs an entry before the current one, so -1 and 0 do nothing.
// There is no wrap at either end, and an index outside the list is not corrected.
const SongStepCase kSongStepCases[] = {
    {"previous_without_selection", kThree, -1, 0, Move::Previous, {}, -1, "/m/typed.mp3"},
    {"previous_at_first", kThree, 0, 0, Move::Previous, {}, 0, "/m/typed.mp3"},
    {"previous_in_the_middle",
     kThree,
     1,
     0,
     Move::Previous,
     {"load /m/a.mp3", "start"},
     0,
     "/m/a.mp3"},
    {"previous_while_playing",
     kThree,
     2,
     9000,
     Move::Previous,
     {"stop", "load /m/b.mp3", "start"},
     1,
     "/m/b.mp3"},
    {"next_without_selection_takes_first",
     kThree,
     -1,
     0,
     Move::Next,
     {"load /m/a.mp3", "start"},
     0,
     "/m/a.mp3"},
    {"next_in_the_middle", kThree, 1, 0, Move::Next, {"load /m/c.mp3", "start"}, 2, "/m/c.mp3"},
    {"next_at_last", kThree, 2, 9000, Move::Next, {}, 2, "/m/typed.mp3"},
    {"next_while_playing",
     kThree,
     0,
     9000,
     Move::Next,
     {"stop", "load /m/b.mp3", "start"},
     1,
     "/m/b.mp3"},
    {"next_beyond_the_list", kThree, 5, 0, Move::Next, {}, 5, "/m/typed.mp3"},
    {"next_in_empty_list", {}, -1, 0, Move::Next, {}, -1, "/m/typed.mp3"},
    {"previous_in_empty_list", {}, -1, 0, Move::Previous, {}, -1, "/m/typed.mp3"},
};

class SongStepTable : public testing::TestWithParam<SongStepCase> {};

TEST_P(SongStepTable, moves_and_plays) {
    const SongStepCase& c = GetParam();
    SessionRig rig;
    // Every listed song exists, so a step that plays does not end in a notice about a missing
    // file.
    for (const auto& path : c.entries) rig.files.put(path);
    rig.session.songs().entries = c.entries;
    rig.session.songs().current = c.current;
    // Matches no entry, so the text shows whether the step took a path from the list.
    rig.session.songs().text = "/m/typed.mp3";
    if (c.sliderValue != 0) rig.playingAt(c.sliderValue, 180000);

    if (c.move == Move::Previous) {
        rig.session.previousSong();
    } else {
        rig.session.nextSong();
    }

    EXPECT_EQ(rig.player.commandLog(), c.commands);
    EXPECT_EQ(rig.session.songs().current, c.currentAfter);
    EXPECT_EQ(rig.session.songs().text, c.textAfter);
    // Reaching an end of the list is silent as well.
    EXPECT_TRUE(rig.notices.notices.empty());
    // Nothing done leaves a playing song alone.
    if (c.commands.empty() && c.sliderValue != 0) {
        EXPECT_TRUE(rig.state().isPlaying);
    }
}

INSTANTIATE_TEST_SUITE_P(Session, SongStepTable, testing::ValuesIn(kSongStepCases),
                         caseName<SongStepCase>);

enum class Jump { Back, Forward };

// commands is empty where the jump must not seek at all.
struct JumpCase {
    const char* name;
    int32_t position;
    Jump jump;
    Log commands;
};

// Both directions need a position above 5000, so 5000 does nothing and 5001 goes back to 1 or on
// to 10001. Near the top, kMax - 1000 + 5000 would overflow and is held at kMax. The smallest
// int32_t falls under the same limit, so 5000 is never subtracted from it.
const JumpCase kJumpCases[] = {
    {"back_at_5000_does_nothing", 5000, Jump::Back, {}},
    {"forward_at_5000_does_nothing", 5000, Jump::Forward, {}},
    {"back_just_past_5000", 5001, Jump::Back, {"seek 1"}},
    {"forward_just_past_5000", 5001, Jump::Forward, {"seek 10001"}},
    {"back_in_the_song", 61000, Jump::Back, {"seek 56000"}},
    {"forward_in_the_song", 61000, Jump::Forward, {"seek 66000"}},
    {"forward_saturates", kMax - 1000, Jump::Forward, {"seek " + std::to_string(kMax)}},
    {"forward_at_the_limit", kMax, Jump::Forward, {"seek " + std::to_string(kMax)}},
    {"back_at_the_limit", kMax, Jump::Back, {"seek " + std::to_string(kMax - 5000)}},
    {"negative_position", std::numeric_limits<int32_t>::min(), Jump::Back, {}},
};

class JumpTable : public testing::TestWithParam<JumpCase> {};

TEST_P(JumpTable, seeks_five_seconds) {
    const JumpCase& c = GetParam();
    SessionRig rig;
    // The slider stays at 0 while the player's position is set apart from it below, so the
    // expected seeks hold only if the jump starts from the player's position. The 180000 ms length
    // does not limit a forward jump: the saturating rows seek far past it.
    rig.playingAt(0, 180000);
    rig.player.setPosition(c.position);
    if (c.jump == Jump::Back) {
        rig.session.jumpBack();
    } else {
        rig.session.jumpForward();
    }
    EXPECT_EQ(rig.player.commandLog(), c.commands);
    EXPECT_TRUE(rig.state().isPlaying);
}

INSTANTIATE_TEST_SUITE_P(Session, JumpTable, testing::ValuesIn(kJumpCases), caseName<JumpCase>);

TEST(SessionOpenSongs, fills_the_list_without_playing) {
    SessionRig rig;
    // A selection left from an earlier list, which opening new songs must clear.
    rig.session.songs().current = 2;
    rig.session.openSongs({"/music/x/one.mp3", "/music/x/two.mp3"});
    EXPECT_EQ(rig.session.songs().entries,
              (std::vector<std::string>{"/music/x/one.mp3", "/music/x/two.mp3"}));
    // With nothing selected, the next-song command would start at the first entry, the same path
    // that the text already shows.
    EXPECT_EQ(rig.session.songs().current, -1);
    EXPECT_EQ(rig.session.songs().text, "/music/x/one.mp3");
    // The folder comes from the songs' path and has no slash at the end.
    EXPECT_EQ(rig.state().songFolder, "/music/x");
    EXPECT_TRUE(rig.player.calls().empty());

    rig.session.openSongs({});  // a cancelled dialog changes nothing
    EXPECT_EQ(rig.session.songs().entries.size(), 2U);
    EXPECT_EQ(rig.state().songFolder, "/music/x");
}

}  // namespace
