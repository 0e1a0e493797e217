// The waveform strip's commands on the session: a dragged tag keeps its form and is one undo
// step, a click on the strip seeks, and an audition plays around the current tag and pauses at
// its end.
#include <gtest/gtest.h>

#include "session_rig.h"

using namespace core;

namespace {

// ms is the time the tag is dragged to, and precision is the session's setting at that moment. The
// two can disagree with the form of the tag, and expected says which one wins.
struct RetimeCase {
    const char* name;
    std::string tag;  // in column 1 of row 1
    int32_t ms;
    TagPrecision precision;
    std::string expected;
};

class StripRetime : public testing::TestWithParam<RetimeCase> {};

TEST_P(StripRetime, ADraggedTagKeepsItsFormAndUndoes) {
    const RetimeCase& c = GetParam();
    SessionRig rig;
    rig.lyricLines({"one", "two"});
    rig.document().setCell(1, 1, c.tag);
    rig.session.cellEditEnded();  // the starting document: a step of its own
    rig.session.setTagPrecision(c.precision);
    // The row comes first here and the column second, the other way round from the cells given to
    // undo. The empty third member means the cell's own tag, not that of a word.
    rig.session.retimeTag({1, 1, std::nullopt}, c.ms);
    EXPECT_EQ(rig.document().cell(1, 1), c.expected);
    // Text that is not a tag was left alone, so there is no retime step to undo.
    if (c.expected == c.tag) return;
    rig.session.undo({1, 1});
    EXPECT_EQ(rig.document().cell(1, 1), c.tag);
    // One step: a second undo goes back to before the starting document.
    rig.session.undo({1, 1});
    EXPECT_FALSE(rig.session.canUndo());
}

// Three digits are written when either the tag or the setting has them: 12400 stays [00:12.400]
// under Hundredths, and 12347 turns a two-digit tag into [00:12.347]. The minutes keep their
// width, so 61500 gives [1:01.50].
INSTANTIATE_TEST_SUITE_P(Tags, StripRetime,
                         testing::Values(RetimeCase{"hundredths", "[00:12.34]", 15670,
                                                    TagPrecision::Hundredths, "[00:15.67]"},
                                         RetimeCase{"milliseconds_form_kept", "[00:12.345]", 12400,
                                                    TagPrecision::Hundredths, "[00:12.400]"},
                                         RetimeCase{"millisecond_precision", "[00:12.34]", 12347,
                                                    TagPrecision::Milliseconds, "[00:12.347]"},
                                         RetimeCase{"short_minutes_kept", "[1:02.00]", 61500,
                                                    TagPrecision::Hundredths, "[1:01.50]"},
                                         RetimeCase{"not_a_tag_left_alone", "[ti:x]", 5000,
                                                    TagPrecision::Hundredths, "[ti:x]"}),
                         caseName<RetimeCase>);

TEST(StripRetimeWord, ADraggedWordMovesItsOwnTagOnly) {
    SessionRig rig;
    rig.lyricLines({"<00:05.00>Hello <00:05.50>world <00:06.00>"});
    rig.document().setCell(0, 1, "[00:05.00]");
    rig.session.cellEditEnded();
    rig.session.setWordMode(true);
    // Words count from 0, so 1 is "world" and its tag goes to 5730 ms, <00:05.73>. The tags on
    // either side must stay as they are.
    rig.session.retimeTag({1, 0, 1}, 5730);
    EXPECT_EQ(rig.document().cell(kTextColumn, 1), "<00:05.00>Hello <00:05.73>world <00:06.00>");
    rig.session.undo({0, 1});
    EXPECT_EQ(rig.document().cell(kTextColumn, 1), "<00:05.00>Hello <00:05.50>world <00:06.00>");
    // A word without a tag, or past the words, changes nothing.
    rig.session.retimeTag({1, 0, 7}, 5730);
    EXPECT_EQ(rig.document().cell(kTextColumn, 1), "<00:05.00>Hello <00:05.50>world <00:06.00>");
}

TEST(StripSeek, AClickSeeksWhilePlayingAndStartsTheSongOtherwise) {
    SessionRig rig;
    rig.files.put("/m/a.mp3");
    rig.session.songs().text = "/m/a.mp3";
    // Nothing is playing yet, so the song is loaded and the seek comes before the start. That way
    // it is not heard from the beginning first.
    rig.session.seekFromStrip(42000);
    EXPECT_EQ(rig.player.commandLog(),
              (std::vector<std::string>{"load /m/a.mp3", "seek 42000", "start"}));
    rig.playingAt(50000, 200000);
    // Drops the calls of the first half, so the log shows that a playing song gets a seek and no
    // second load or start.
    rig.player.clearCalls();
    rig.session.seekFromStrip(1234);
    EXPECT_EQ(rig.player.commandLog(), std::vector<std::string>{"seek 1234"});
    EXPECT_EQ(rig.state().slider.value, 1234);
}

// The two rows have their tags in different columns, 10 s in column 0 and 20 s in column 1, so a
// test can tell which column was used. The log is cleared last, and what it holds afterwards comes
// from the audition.
struct AuditionRig : SessionRig {
    AuditionRig() {
        lyricLines({"one", "two"});
        document().setCell(0, 1, "[00:10.00]");
        document().setCell(1, 2, "[00:20.00]");
        playingAt(3000, 200000);
        player.clearCalls();
    }
};

TEST(StripAudition, BeforePlaysUpToTheTagAndPausesThere) {
    AuditionRig rig;
    // The text column holds no line tag, so the row's tag at 10000 ms is used. The audition starts
    // 500 ms before it, at 9500, and ends on it.
    rig.session.auditionBefore({kTextColumn, 1});
    EXPECT_EQ(rig.player.commandLog(), std::vector<std::string>{"seek 9500"});
    ASSERT_EQ(rig.state().auditionEndMs, std::optional<int32_t>(10000));
    rig.player.setPosition(9500);
    EXPECT_EQ(rig.session.auditionWaitMs(), std::optional<int32_t>(500));
    // Played slower, the same stretch of song takes longer.
    rig.player.setSpeed(0.5);
    // The wait is real time, not song time: 500 ms of song at half speed take 1000 ms.
    EXPECT_EQ(rig.session.auditionWaitMs(), std::optional<int32_t>(1000));
    rig.player.setPosition(9999);
    // A tick that comes 1 ms early must not pause. The audition stays on, and the new wait is 2
    // ms, the last millisecond at half speed.
    rig.session.auditionTick();
    EXPECT_EQ(rig.player.count(AudioOp::PauseToggle), 0);
    EXPECT_EQ(rig.session.auditionWaitMs(), std::optional<int32_t>(2));
    rig.player.setPosition(10000);
    rig.session.auditionTick();
    EXPECT_EQ(rig.player.count(AudioOp::PauseToggle), 1);
    // The end is cleared with the pause, so a later tick has nothing left to pause for.
    EXPECT_EQ(rig.state().auditionEndMs, std::nullopt);
    EXPECT_EQ(rig.session.auditionWaitMs(), std::nullopt);
}

TEST(StripAudition, AfterPlaysFromTheTagOfTheCurrentColumnAndResumesAPause) {
    AuditionRig rig;
    rig.player.setPlayState(PlayState::Paused);
    // Column 1 of row 2 holds the 20 s tag, so the audition runs from 20000 to 20500. The paused
    // player needs the toggle after the seek, while a playing one gets the seek alone.
    rig.session.auditionAfter({1, 2});
    EXPECT_EQ(rig.player.commandLog(), (std::vector<std::string>{"seek 20000", "pauseToggle"}));
    EXPECT_EQ(rig.state().auditionEndMs, std::optional<int32_t>(20500));
}

TEST(StripAudition, TheUsersOwnPauseOrSeekEndsIt) {
    AuditionRig rig;
    rig.session.auditionAfter({0, 1});
    rig.session.pauseToggle();
    EXPECT_EQ(rig.state().auditionEndMs, std::nullopt);
    rig.session.auditionAfter({0, 1});
    // 10200 lies inside the stretch from 10000 to 10500, so the audition is still running when the
    // jump ends it.
    rig.player.setPosition(10200);
    rig.session.jumpForward();
    EXPECT_EQ(rig.state().auditionEndMs, std::nullopt);
    // A row without a tag auditions nothing.
    rig.lyricLines({"one", "two", "three"});
    rig.player.clearCalls();
    rig.session.auditionAfter({0, 3});
    EXPECT_EQ(rig.player.commandLog(), std::vector<std::string>{});
}

TEST(StripAudition, InWordModeTheCurrentWordsTag) {
    AuditionRig rig;
    rig.document().setCell(kTextColumn, 1, "<00:10.00>Hello <00:10.80>world <00:11.20>");
    rig.session.setWordMode(true);
    // Moves from the first word to "world", tagged 10800, so the audition starts at 10300. The
    // line's own tag at 10000 would have given 9500.
    rig.session.moveCurrentWord({kTextColumn, 1}, 1);
    rig.session.auditionBefore({kTextColumn, 1});
    EXPECT_EQ(rig.player.commandLog(), std::vector<std::string>{"seek 10300"});
    EXPECT_EQ(rig.state().auditionEndMs, std::optional<int32_t>(10800));
}

}  // namespace
