// Time stamping, even distribution and the lyric banner of the session.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "core/lyrics/io_error.h"
#include "core/session/session.h"
#include "core/timing/integer_text.h"
#include "session_rig.h"

using core::GridCell;
using core::Notice;
using Log = std::vector<std::string>;

namespace {

using core::CellChoice;
using core::PlayState;
using core::TagPrecision;

// Each row fills the session and player before a single stamp and gives the text expected in the
// chosen cell afterwards. isPlaying is the session's own flag and playState is what the player
// reports, so a paused song has true with Paused.
struct StampCase {
    const char* name;
    bool isPlaying;
    PlayState playState;
    CellChoice how;
    int32_t playerPosition;  // the clock shows an older time: a stamp never copies it
    GridCell chosen;
    std::string cellAfter;  // of the chosen cell; "old" when untouched
    // Last and defaulted, so rows that stamp in hundredths can leave it out.
    TagPrecision precision = TagPrecision::Hundredths;
};

constexpr auto kPlaying = PlayState::Playing;
constexpr auto kPaused = PlayState::Paused;
constexpr auto kClick = CellChoice::Click;
constexpr auto kStep = CellChoice::StepKey;
constexpr auto kJump = CellChoice::JumpKey;
constexpr auto kMs = TagPrecision::Milliseconds;

// 83456 ms is 8345.6 hundredths, which rounds to 8346 and gives 01:23.46. Rounding comes before
// the split into minutes, so 59996 ms becomes 6000 hundredths and reads 01:00.00, not 00:60.00.
// Minutes run on past 59 instead of turning into hours. While paused, a click still stamps but the
// step key does not; the jump key stamps in neither state.
const StampCase kStampCases[] = {
    {"click_stamps_the_time_heard", true, kPlaying, kClick, 83456, {0, 1}, "[01:23.46]"},
    {"rounds_down_below_the_half", true, kPlaying, kClick, 83454, {0, 1}, "[01:23.45]"},
    {"rounds_a_half_up", true, kPlaying, kClick, 83455, {0, 1}, "[01:23.46]"},
    {"rounds_into_the_next_minute", true, kPlaying, kClick, 59996, {0, 1}, "[01:00.00]"},
    {"milliseconds_exact", true, kPlaying, kClick, 83456, {0, 1}, "[01:23.456]", kMs},
    {"milliseconds_past_an_hour", true, kPlaying, kClick, 3600007, {0, 1}, "[60:00.007]", kMs},
    {"last_tag_column", true, kPlaying, kClick, 83456, {3, 2}, "[01:23.46]"},
    {"step_key_while_playing", true, kPlaying, kStep, 83456, {1, 2}, "[01:23.46]"},
    {"click_while_paused_stamps_the_paused_time",
     true,
     kPaused,
     kClick,
     7999,
     {1, 1},
     "[00:08.00]"},
    {"step_key_while_paused_only_moves", true, kPaused, kStep, 7999, {1, 1}, "old"},
    {"jump_key_never_stamps", true, kPlaying, kJump, 83456, {0, 1}, "old"},
    {"jump_key_while_paused", true, kPaused, kJump, 83456, {0, 1}, "old"},
    {"not_playing_only_selects", false, PlayState::Stopped, kClick, 99000, {0, 1}, "old"},
    {"text_column_is_not_stamped", true, kPlaying, kClick, 99000, {4, 1}, "old"},
    {"header_is_not_stamped", true, kPlaying, kClick, 99000, {0, 0}, "old"},
};

// Empty, because it only ties the suite name to its row type; the test body builds its own rig, so
// no state passes from one row to the next.
class StampTable : public testing::TestWithParam<StampCase> {};

TEST_P(StampTable, stamps_the_chosen_tag_cell) {
    const StampCase& c = GetParam();
    SessionRig rig;
    // Two lyric lines make three rows, since row 0 is the header.
    rig.lyricLines({"first", "second"});
    // The header row and the text column are filled too, so a stamp that lands in the wrong cell
    // shows up wherever it falls.
    for (int column = 0; column < core::kTextColumn + 1; ++column) {
        for (int row = 0; row < 3; ++row) rig.document().setCell(column, row, "old");
    }
    auto& s = rig.state();
    s.isPlaying = c.isPlaying;
    s.clockText = "00:00.050";
    rig.player.setPosition(c.playerPosition);
    rig.player.setPlayState(c.playState);
    rig.session.setTagPrecision(c.precision);

    rig.session.stamp(c.chosen, c.how);

    for (int column = 0; column < core::kTextColumn + 1; ++column) {
        for (int row = 0; row < 3; ++row) {
            // GridCell takes the column first: {0, 1} is the first tag column of the first lyric
            // line.
            const bool chosen = GridCell{column, row} == c.chosen;
            // Rows that expect no stamp carry "old" as cellAfter, so this one check covers both
            // outcomes.
            EXPECT_EQ(rig.document().cell(column, row), chosen ? c.cellAfter : "old")
                << "column " << column << " row " << row;
        }
    }
    EXPECT_EQ(rig.document().rowCount(), 3);
    // Stamping may ask the player for its position but must not send it a command such as a seek
    // or a pause.
    EXPECT_TRUE(rig.player.commandLog().empty());
}

// GoogleTest needs the names built from the rows to be unique within the suite and to hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Session, StampTable, testing::ValuesIn(kStampCases), caseName<StampCase>);

struct ReactionStampCase {
    const char* name;
    int32_t reactionMs;  // as set; what is taken off is never negative
    int32_t playerPosition;
    std::string stamp;
    double speed = 1.0;  // played slower, the reaction covers less of the song
    TagPrecision precision = TagPrecision::Hundredths;
};

// The reaction time is scaled by the speed, subtracted from the position, and only then rounded.
// At half speed 180 ms counts as 90, so 83456 becomes 83366 and reads 01:23.37; at 0.75, 200 ms
// counts as 150 and leaves 83306, or 01:23.31. Taking 300 from 120 stops at zero. Taking 200 from
// 6000100 goes from 100 minutes back to 99:59.90, one minute digit fewer.
const ReactionStampCase kReactionStampCases[] = {
    {"none_stamps_the_position", 0, 83456, "[01:23.46]"},
    {"taken_off_the_position", 180, 83456, "[01:23.28]"},
    {"taken_off_in_milliseconds", 180, 83456, "[01:23.276]", 1.0, kMs},
    {"across_a_minute", 250, 60100, "[00:59.85]"},
    {"into_fewer_minute_digits", 200, 6000100, "[99:59.90]"},
    {"never_below_zero", 300, 120, "[00:00.00]"},
    {"pressing_ahead_takes_nothing_off", -40, 83456, "[01:23.46]"},
    {"half_speed_takes_half", 180, 83456, "[01:23.37]", 0.5},
    {"three_quarter_speed", 200, 83456, "[01:23.31]", 0.75},
};

class ReactionStampTable : public testing::TestWithParam<ReactionStampCase> {};

TEST_P(ReactionStampTable, stamps_the_time_the_line_was_heard) {
    const ReactionStampCase& c = GetParam();
    SessionRig rig;
    rig.lyricLines({"first"});
    // The length of 7000000 ms leaves room for the largest position in the table, 6000100.
    rig.playingAt(99000, 7000000);
    rig.session.setSpeed(c.speed);
    rig.session.setReactionTime(c.reactionMs);
    rig.session.setTagPrecision(c.precision);
    auto& s = rig.state();
    s.clockText = "01:39.000";
    // Set after playingAt, so this position replaces the 99000 given there. No clock tick runs in
    // between, which leaves the clock text at 99 seconds and makes a stamp taken from it easy to
    // tell apart.
    rig.player.setPosition(c.playerPosition);

    rig.session.stamp({0, 1});

    EXPECT_EQ(rig.document().cell(0, 1), c.stamp);
    EXPECT_EQ(s.clockText, "01:39.000");  // the clock still shows the position itself
    // A negative setting is stored as 0, not merely ignored when stamping: -40 reads back as 0.
    EXPECT_EQ(rig.session.reactionTime(), std::max(c.reactionMs, 0));
}

INSTANTIATE_TEST_SUITE_P(Session, ReactionStampTable, testing::ValuesIn(kReactionStampCases),
                         caseName<ReactionStampCase>);

// A row with no commands is one where distribution gave up early; the test then expects the song
// not to be playing and the old tags to remain.
struct DistributionCase {
    const char* name;
    bool songExists;
    int lyricLines;
    int32_t length;
    std::vector<Notice> notices;
    Log commands;
    std::vector<std::string> column0;  // empty: left as it was
};

// Line i of n gets length * i / n, so the last line gets the full length and none gets zero unless
// the length is 0. For 10000 ms and three lines the second share is 6666.67 ms, written as
// 00:06.66: hundredths are cut off here, whereas a stamp rounds them. The song is checked before
// the number of lines, so with both wanting only OpenSongFirst is told.
const DistributionCase kDistributionCases[] = {
    {"no_song", false, 4, 240000, {Notice::OpenSongFirst}, {}, {}},
    {"no_song_and_one_line", false, 1, 240000, {Notice::OpenSongFirst}, {}, {}},
    {"one_line_is_too_few", true, 1, 240000, {Notice::OpenLyricsFirst}, {}, {}},
    {"four_minutes_four_lines",
     true,
     4,
     240000,
     {},
     {"load /m/a.mp3", "start"},
     {"[01:00.00]", "[02:00.00]", "[03:00.00]", "[04:00.00]"}},
    {"thirds_round_down_to_hundredths",
     true,
     3,
     10000,
     {},
     {"load /m/a.mp3", "start"},
     {"[00:03.33]", "[00:06.66]", "[00:10.00]"}},
    {"length_not_known_yet",
     true,
     2,
     0,
     {},
     {"load /m/a.mp3", "start"},
     {"[00:00.00]", "[00:00.00]"}},
};

class DistributionTable : public testing::TestWithParam<DistributionCase> {};

TEST_P(DistributionTable, spreads_the_length_over_the_lines) {
    const DistributionCase& c = GetParam();
    SessionRig rig;
    if (c.songExists) rig.files.put("/m/a.mp3");
    rig.session.songs().text = "/m/a.mp3";
    std::vector<std::string> texts;
    // The second line is left empty to show that a line without text still takes its share of the
    // time.
    for (int i = 0; i < c.lyricLines; ++i) texts.push_back(i == 1 ? "" : "line");
    rig.lyricLines(texts);
    for (int row = 1; row <= c.lyricLines; ++row) {
        // Both tag columns start with a time that no row expects as a result, so a skipped write
        // in column 0 and a stray write in column 1 are both visible.
        rig.document().setCell(0, row, "[09:09.09]");
        rig.document().setCell(1, row, "[08:08.08]");
    }
    rig.player.setLength(c.length);

    rig.session.distributeEvenly();

    EXPECT_EQ(rig.notices.notices, c.notices);
    EXPECT_EQ(rig.player.commandLog(), c.commands);
    EXPECT_EQ(rig.state().isPlaying, !c.commands.empty());
    // column() leaves out the header, so the expected lists have one entry for each lyric line.
    const std::vector<std::string> untouched(static_cast<std::size_t>(c.lyricLines), "[09:09.09]");
    EXPECT_EQ(rig.column(0), c.column0.empty() ? untouched : c.column0);
    // Only the first tag column is rewritten; the second keeps its tags even when distribution
    // succeeds.
    EXPECT_EQ(rig.column(1), std::vector<std::string>(untouched.size(), "[08:08.08]"));
    EXPECT_EQ(rig.column(core::kTextColumn), texts);
    EXPECT_EQ(rig.document().rowCount(), c.lyricLines + 1);
}

INSTANTIATE_TEST_SUITE_P(Session, DistributionTable, testing::ValuesIn(kDistributionCases),
                         caseName<DistributionCase>);

// In milliseconds even distribution writes the whole ms.
TEST(SessionDistribution, writes_the_chosen_precision) {
    SessionRig rig;
    rig.files.put("/m/a.mp3");
    rig.session.songs().text = "/m/a.mp3";
    rig.lyricLines({"a", "b", "c"});
    // The shares are 3333.33, 6666.67 and 10000 ms. Written in milliseconds the second is rounded
    // to 6667, though in hundredths the same share reads 00:06.66.
    rig.player.setLength(10000);
    rig.session.setTagPrecision(TagPrecision::Milliseconds);

    rig.session.distributeEvenly();

    EXPECT_EQ(rig.column(0),
              (std::vector<std::string>{"[00:03.333]", "[00:06.667]", "[00:10.000]"}));
}

// A playing song is started anew; a failed start is told and the times still spread.
TEST(SessionDistribution, restarts_a_playing_song_and_goes_on_after_a_failed_start) {
    SessionRig rig;
    rig.files.put("/m/a.mp3");
    rig.session.songs().text = "/m/a.mp3";
    rig.lyricLines({"a", "b"});
    // The position of 30000 plays no part in the result: the 8000 ms length over two lines gives 4
    // and 8 seconds.
    rig.playingAt(30000, 8000);
    rig.player.failWith(AudioOp::Start, "device busy");

    rig.session.distributeEvenly();

    // The start is logged although it fails, so the log alone does not tell whether the song is
    // playing.
    EXPECT_EQ(rig.player.commandLog(), (Log{"stop", "load /m/a.mp3", "start"}));
    EXPECT_EQ(rig.notices.notices, std::vector<Notice>{Notice::SongNotPlayable});
    EXPECT_FALSE(rig.state().isPlaying);
    EXPECT_EQ(rig.column(0), (std::vector<std::string>{"[00:04.00]", "[00:08.00]"}));
}

// An error of the preview load, which Play does not catch, ends the distribution before any row.
TEST(SessionDistribution, a_broken_lyrics_file_next_to_the_song_writes_no_row) {
    SessionRig rig;
    rig.files.put("/m/a.mp3");
    // The preview is looked for under the song's path with the extension .lrc. The "2x" in the
    // seconds is not a number, which makes the load throw.
    rig.files.put("/m/a.lrc", "[01:2x.00]Hello\r\n");
    rig.session.songs().text = "/m/a.mp3";
    rig.lyricLines({"a", "b"});
    rig.player.setLength(8000);

    EXPECT_THROW(rig.session.distributeEvenly(), core::ConversionError);

    // The exception comes after the song has been loaded and started, and neither is undone.
    EXPECT_EQ(rig.player.commandLog(), (Log{"load /m/a.mp3", "start"}));
    EXPECT_EQ(rig.column(0), (std::vector<std::string>{"", ""}));
    // The banner is switched on before the file is parsed and the tick only after it, so a failed
    // load leaves the first without the second.
    EXPECT_TRUE(rig.state().bannerVisible);
    EXPECT_FALSE(rig.state().previewTick.running);
}

TEST(SessionPreview, banner_shows_each_line_from_300_ms_before_its_time) {
    SessionRig rig;
    // The offset is taken off as well as the 300 ms: 12340 - 500 - 300 = 11540, and the line
    // appears once the position is greater than that, at 11541. For the second line the limit is
    // 15000 - 800 = 14200.
    rig.playWithLyrics("[offset:500]\r\n[00:12.34]Hello\r\n[00:15.00]World\r\n");
    auto& s = rig.state();
    ASSERT_TRUE(s.bannerVisible);
    ASSERT_TRUE(s.previewTick.running);
    // Until the first line is due a tick leaves the banner text alone, so text from before stays
    // on show.
    s.bannerText = "previous song";

    const std::pair<int32_t, std::string> ticks[] = {{11540, "previous song"},
                                                     {11541, "Hello"},
                                                     {14200, "Hello"},
                                                     {14201, "World"},
                                                     {20000, "World"}};
    for (const auto& [position, banner] : ticks) {
        rig.player.setPosition(position);
        rig.session.previewTick();
        EXPECT_EQ(s.bannerText, banner) << "at " << position;
    }
}

// The 5-second jump back replays a passage: the banner shows at once what is due there (nothing
// yet), and the lines come again.
TEST(SessionPreview, a_jump_back_shows_the_replayed_lines_again) {
    SessionRig rig;
    rig.playWithLyrics("[00:06.00]Hello\r\n[00:09.00]World\r\n");
    auto& s = rig.state();
    const auto tickAt = [&](int32_t position) {
        rig.player.setPosition(position);
        rig.session.previewTick();
        return s.bannerText;
    };
    // A single tick from the start to 10000 lands on the last line due, without stopping at
    // "Hello".
    ASSERT_EQ(tickAt(10000), "World");
    rig.session.jumpBack();
    ASSERT_EQ(rig.player.commandLog().back(), "seek 5000");
    // The jump itself clears the text, before another tick runs. An ordinary tick ahead of the
    // first line would have left "World" standing.
    EXPECT_EQ(s.bannerText, "");
    EXPECT_EQ(tickAt(5000), "");
    // With no offset in the file only the 300 ms count: 6000 - 300 = 5700, so 5701 is the first
    // position to show the line.
    EXPECT_EQ(tickAt(5701), "Hello");
    EXPECT_EQ(tickAt(8701), "World");
}

TEST(SessionPreview, a_song_without_lyrics_hides_the_banner_and_keeps_its_text) {
    SessionRig rig;
    rig.files.put("/m/a.mp3");
    rig.files.put("/m/a.lrc", "[00:01.00]one\r\n");
    rig.files.put("/m/b.mp3");
    rig.session.songs().text = "/m/a.mp3";
    rig.session.play();
    rig.player.setPosition(5000);
    rig.session.previewTick();
    // Asserted so that the later check for kept text has something to keep.
    ASSERT_EQ(rig.state().bannerText, "one");

    rig.session.songs().text = "/m/b.mp3";
    // The first song is still marked as playing here, and the second has no .lrc file beside it.
    rig.session.play();
    EXPECT_FALSE(rig.state().bannerVisible);
    EXPECT_FALSE(rig.state().previewTick.running);
    EXPECT_EQ(rig.state().bannerText, "one");
}

TEST(SessionPreview, an_unreadable_file_is_an_error_with_the_banner_shown) {
    SessionRig rig;
    rig.files.put("/m/a.mp3");
    rig.files.put("/m/a.lrc", "[00:01.00]one\r\n");
    rig.files.failReadsWith("File access denied");
    rig.session.songs().text = "/m/a.mp3";
    auto& s = rig.state();
    s.previewTick.start();  // an earlier song's preview
    s.preview.count = 1;
    s.preview.offset = 250;
    EXPECT_THROW(rig.session.play(), core::IoError);
    EXPECT_TRUE(s.isPlaying);  // the song started before the preview load
    EXPECT_TRUE(s.bannerVisible);
    // The earlier preview is left as it was.
    EXPECT_TRUE(s.previewTick.running);
    // The one start is the test's own; a count of 2 would mean that the failed load had restarted
    // the tick.
    EXPECT_EQ(s.previewTick.starts, 1U);
    EXPECT_EQ(s.preview.count, 1);
    EXPECT_EQ(s.preview.offset, 250);
}

}  // namespace
