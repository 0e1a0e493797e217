// Word mode: Space stamps a row word by word, then its end; merge, split and nudges of words.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/session/session.h"
#include "session_rig.h"

using core::GridCell;

namespace {

// Plays scripted key presses through a session in word mode and compares the text cell and the
// line tag they leave behind. A table gives each starting row, its steps and the expected cells;
// run() feeds the steps to the session and hands back the cell it ends on, which the parameterized
// test checks. The tests after the table cover what a single row of the table can't: reaction time
// and stopped playback, leaving the mode, undo and redo with the word cursor, and text replaced
// between two stamps. The last test types plain words into a timed cell and checks which times
// survive.
enum class Op { Space, Merge, Split, Nudge, NextWord, PreviousWord, Undo, Redo };

// The default value lets operations without a number be written as just {Op::Merge}.
struct Step {
    Op op;
    int value = 0;  // Space: the position heard; Nudge: the milliseconds
};

struct WordModeCase {
    const char* name;
    std::string text;
    std::string lineTag;  // column 0 before
    std::vector<Step> steps;
    std::string expectedText;
    std::string expectedLineTag;
    // Stays 1 while the row still has a word or its end to stamp, and becomes 2 once the last
    // stamp has moved on. "Hello big world" takes four Spaces for that: three words and the end.
    int expectedRow;  // of the current cell after the steps
    // Last and defaulted, so that only a case about precision has to name it.
    core::TagPrecision precision = core::TagPrecision::Hundredths;
};

// The value is a playback position, not a duration: run() puts the player there before it stamps.
Step space(int ms) {
    return {Op::Space, ms};
}

const WordModeCase kCases[] = {
    {"latin_words_then_the_end_and_the_next_row",
     "Hello big world",
     "",
     {space(1000), space(1500), space(2000), space(2600)},
     "<00:01.00>Hello <00:01.50>big <00:02.00>world<00:02.60>",
     "[00:01.00]",
     2},
    {"words_only_until_the_end_is_stamped",
     "Hello big world",
     "",
     {space(1000), space(1500), space(2000)},
     "<00:01.00>Hello <00:01.50>big <00:02.00>world",
     "[00:01.00]",
     1},
    {"half_timed_row_is_valid_enhanced_lrc",
     "Hello big world",
     "",
     {space(1000), space(1500)},
     "<00:01.00>Hello <00:01.50>big world",
     "[00:01.00]",
     1},
    {"line_tag_already_set_is_kept",
     "Hello world",
     "[00:00.90]",
     {space(1000)},
     "<00:01.00>Hello world",
     "[00:00.90]",
     1},
    {"each_cjk_character_is_a_word",
     "我爱你",
     "",
     {space(1000), space(1200), space(1400), space(1600)},
     "<00:01.00>我<00:01.20>爱<00:01.40>你<00:01.60>",
     "[00:01.00]",
     2},
    {"kana_and_latin_mixed",
     "すき love",
     "",
     {space(1000), space(1100), space(1200)},
     "<00:01.00>す<00:01.10>き <00:01.20>love",
     "[00:01.00]",
     1},
    {"voice_prefix_stays_in_front",
     "v1: Hello world",
     "",
     {space(1000), space(1500), space(2000)},
     "v1: <00:01.00>Hello <00:01.50>world<00:02.00>",
     "[00:01.00]",
     2},
    {"timed_row_is_timed_again_word_by_word",
     "<00:05.00>Hello <00:05.50>world <00:06.00>",
     "[00:05.00]",
     {space(1000), space(1500)},
     "<00:01.00>Hello <00:01.50>world <00:06.00>",
     "[00:05.00]",
     1},
    {"millisecond_precision_for_new_word_tags",
     "Hello world",
     "",
     {space(1234), space(1567), space(2001)},
     "<00:01.234>Hello <00:01.567>world<00:02.001>",
     "[00:01.234]",
     2,
     core::TagPrecision::Milliseconds},
    {"merged_words_take_one_stamp",
     "Hello big world",
     "",
     {{Op::Merge}, space(1000), space(2000), space(2500)},
     "<00:01.00>Hello big <00:02.00>world<00:02.50>",
     "[00:01.00]",
     2},
    {"merge_drops_the_next_words_tag",
     "<00:01.00>Hello <00:01.50>big <00:02.00>world",
     "",
     {{Op::Merge}},
     "<00:01.00>Hello big <00:02.00>world",
     "",
     1},
    {"merge_of_the_last_word_does_nothing",
     "<00:01.00>Hello <00:01.50>world",
     "",
     {{Op::NextWord}, {Op::Merge}},
     "<00:01.00>Hello <00:01.50>world",
     "",
     1},
    {"split_word_is_stamped_word_by_word",
     "<00:01.00>Hello big <00:02.00>world<00:02.50>",
     "",
     {{Op::Split}, space(1000), space(1300)},
     "<00:01.00>Hello <00:01.30>big <00:02.00>world<00:02.50>",
     "[00:01.00]",
     1},
    {"nudge_moves_the_current_word_in_its_form",
     "<00:01.00>Hello <00:01.500>world<00:02.00>",
     "[00:01.00]",
     {{Op::NextWord}, {Op::Nudge, 10}, {Op::Nudge, 100}},
     "<00:01.00>Hello <00:01.610>world<00:02.00>",
     "[00:01.00]",
     1},
    {"nudge_after_the_last_word_moves_the_end",
     "<00:01.00>Hello <00:01.50>world<00:02.00>",
     "[00:01.00]",
     {{Op::NextWord}, {Op::NextWord}, {Op::NextWord}, {Op::Nudge, -10}},
     "<00:01.00>Hello <00:01.50>world<00:01.99>",
     "[00:01.00]",
     1},
    {"nudge_of_an_untimed_word_does_nothing",
     "Hello world",
     "[00:01.00]",
     {{Op::Nudge, 10}},
     "Hello world",
     "[00:01.00]",
     1},
    {"previous_word_is_stamped_again",
     "Hello world",
     "",
     {space(1000), space(1500), {Op::PreviousWord}, space(1600)},
     "<00:01.00>Hello <00:01.60>world",
     "[00:01.00]",
     1},
    {"row_without_words_gets_its_line_tag", "", "", {space(1000)}, "", "[00:01.00]", 2},
};

class WordModeTable : public testing::TestWithParam<WordModeCase> {};

// Each call starts at column 0 of row 1, wherever an earlier call ended. The word cursor lives in
// the session, not here, so a second call goes on from the word the first one reached. Only Space,
// Undo and Redo can change the cell; the other steps act on it in place.
GridCell run(SessionRig& rig, const std::vector<Step>& steps) {
    GridCell current{0, 1};
    for (const Step& step : steps) {
        switch (step.op) {
            case Op::Space:
                // The position has to be set before the stamp, which takes its time from the
                // player.
                rig.player.setPosition(step.value);
                // An empty result means there is no cell to move to, so the next step acts on the
                // same one.
                if (auto next = rig.session.stampAndAdvance(current)) current = *next;
                break;
            case Op::Merge:
                rig.session.mergeCurrentWord(current);
                break;
            case Op::Split:
                rig.session.splitCurrentWord(current);
                break;
            case Op::Nudge:
                rig.session.nudge(current, step.value);
                break;
            case Op::NextWord:
                rig.session.moveCurrentWord(current, 1);
                break;
            case Op::PreviousWord:
                rig.session.moveCurrentWord(current, -1);
                break;
            case Op::Undo:
                if (auto at = rig.session.undo(current)) current = *at;
                break;
            case Op::Redo:
                if (auto at = rig.session.redo(current)) current = *at;
                break;
        }
    }
    return current;
}

TEST_P(WordModeTable, times_the_rows_words) {
    const WordModeCase& c = GetParam();
    SessionRig rig;
    // The second line gives the last stamp a row to move on to, and shows at the end of the test
    // that stamping row 1 left it untouched.
    rig.lyricLines({c.text, "next line"});
    rig.document().setCell(0, 1, c.lineTag);
    // Space stamps only while playing, so this must come before the steps.
    rig.playingAt(0, 180000);
    // Decides the form of tags the steps create: 1234 ms is written as 00:01.234 in milliseconds.
    rig.session.setTagPrecision(c.precision);
    rig.session.setWordMode(true);

    const GridCell current = run(rig, c.steps);

    EXPECT_EQ(rig.document().cell(core::kTextColumn, 1), c.expectedText);
    EXPECT_EQ(rig.document().cell(0, 1), c.expectedLineTag);
    EXPECT_EQ(current.row, c.expectedRow);
    EXPECT_EQ(rig.document().cell(core::kTextColumn, 2), "next line");
}

// gtest needs the generated names to be unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Steps, WordModeTable, testing::ValuesIn(kCases), caseName<WordModeCase>);

// The reaction time is taken off the position heard: 1100 less 100 writes 1.00.
TEST(WordMode, stamps_less_the_reaction_time_and_not_when_stopped) {
    SessionRig rig;
    rig.lyricLines({"Hello world"});
    rig.playingAt(0, 180000);
    rig.session.setWordMode(true);
    rig.session.setReactionTime(100);
    run(rig, {space(1100)});
    EXPECT_EQ(rig.document().cell(core::kTextColumn, 1), "<00:01.00>Hello world");

    // "world" is still unstamped here, so the empty result comes from the stopped playback and not
    // from a finished row.
    rig.state().isPlaying = false;
    EXPECT_EQ(rig.session.stampAndAdvance({0, 1}), std::nullopt);
    EXPECT_EQ(rig.document().cell(core::kTextColumn, 1), "<00:01.00>Hello world");
}

// With the mode off, one Space at 3000 writes the line tag and moves straight to row 2. The merge
// and the nudge then act on row 2, which has no tag to move, so its column 0 stays empty. The word
// tags already in row 1 are not touched.
TEST(WordMode, off_space_and_nudges_act_on_lines_as_before) {
    SessionRig rig;
    rig.lyricLines({"<00:01.00>Hello <00:01.50>world", "b"});
    rig.playingAt(0, 180000);
    rig.session.setWordMode(true);
    // Switched on first, so that the test covers leaving the mode and not just never entering it.
    rig.session.setWordMode(false);
    EXPECT_FALSE(rig.session.currentWordOf(1));
    const GridCell current = run(rig, {space(3000), {Op::Merge}, {Op::Nudge, 10}});
    EXPECT_EQ(current.row, 2);
    EXPECT_EQ(rig.column(0), (std::vector<std::string>{"[00:03.00]", ""}));
    EXPECT_EQ(rig.document().cell(core::kTextColumn, 1), "<00:01.00>Hello <00:01.50>world");
}

// currentWordOf() counts from 0, so in this row 0 to 2 are the words and 3 is the end. A stamp
// moves it on by one, and undo and redo must restore it together with the text; otherwise the next
// Space would time the wrong word.
TEST(WordMode, every_change_is_one_undo_step_and_the_current_word_follows) {
    SessionRig rig;
    rig.lyricLines({"Hello big world", "next"});
    rig.session.cellEditEnded();  // the starting document is one step of its own
    rig.playingAt(0, 180000);
    rig.session.setWordMode(true);
    // Reads the cell anew at each call, so it follows every stamp and undo.
    const auto text = [&] { return rig.document().cell(core::kTextColumn, 1); };

    GridCell current = run(rig, {space(1000), space(1500)});
    EXPECT_EQ(rig.session.currentWordOf(1), 2u);
    rig.session.undo(current);
    EXPECT_EQ(text(), "<00:01.00>Hello big world");
    EXPECT_EQ(rig.session.currentWordOf(1), 1u);
    rig.session.undo(current);
    EXPECT_EQ(text(), "Hello big world");
    EXPECT_EQ(rig.document().cell(0, 1), "");  // the line tag the first stamp set, undone with it
    EXPECT_EQ(rig.session.currentWordOf(1), 0u);
    // Two stamps were undone and only the first comes back, so "big" is the next word to stamp.
    rig.session.redo(current);
    EXPECT_EQ(text(), "<00:01.00>Hello big world");
    EXPECT_EQ(rig.document().cell(0, 1), "[00:01.00]");
    EXPECT_EQ(rig.session.currentWordOf(1), 1u);

    // Going on from the redone state: the second word again, then the rest and the end.
    current = run(rig, {space(1400), space(2000), space(2500)});
    EXPECT_EQ(text(), "<00:01.00>Hello <00:01.40>big <00:02.00>world<00:02.50>");
    EXPECT_EQ(current.row, 2);
    // Undoing the end goes back to the row, with its end the next to stamp.
    current = *rig.session.undo(current);
    EXPECT_EQ(current.row, 1);
    EXPECT_EQ(rig.session.currentWordOf(1), 3u);
    // The cursor stands on the end, so a single Space closes the row again, now at 2.70.
    run(rig, {space(2700)});
    EXPECT_EQ(text(), "<00:01.00>Hello <00:01.40>big <00:02.00>world<00:02.70>");

    // A merge that drops a tag and a nudge: a step each.
    rig.session.moveCurrentWord({0, 1}, -3);
    // The cursor is back on "Hello" after three steps from the end. The merge drops the 1.40 of
    // "big", then the nudge turns 1.00 into 1.01; the two undos below take these back in reverse
    // order.
    rig.session.mergeCurrentWord({0, 1});
    rig.session.nudge({0, 1}, 10);
    EXPECT_EQ(text(), "<00:01.01>Hello big <00:02.00>world<00:02.70>");
    rig.session.undo({0, 1});
    EXPECT_EQ(text(), "<00:01.00>Hello big <00:02.00>world<00:02.70>");
    rig.session.undo({0, 1});
    EXPECT_EQ(text(), "<00:01.00>Hello <00:01.40>big <00:02.00>world<00:02.70>");
}

// The new text has a single tag and so a single planned word. Index 1, which meant "world" before
// the change, now means the end of the row, and the Space at 3000 closes the row instead of timing
// a word.
TEST(WordMode, a_text_changed_elsewhere_is_planned_again) {
    SessionRig rig;
    rig.lyricLines({"Hello world"});
    rig.playingAt(0, 180000);
    rig.session.setWordMode(true);
    run(rig, {space(1000)});
    rig.session.setCellText({core::kTextColumn, 1}, "<00:01.00>Hi there world");
    // The cursor stays at the second word, which is now the rest of the first tagged word.
    EXPECT_EQ(rig.session.wordPlanOf(1).words.size(), 1u);
    EXPECT_EQ(rig.session.currentWordOf(1), 1u);
    run(rig, {space(3000)});
    EXPECT_EQ(rig.document().cell(core::kTextColumn, 1), "<00:01.00>Hi there world<00:03.00>");
}

}  // namespace

namespace {

// The texts typed here carry no tags; the session matches their words against the timed ones and
// puts the tags back in.
TEST(WordTimedEdit, typing_the_words_keeps_the_times_of_those_that_stay) {
    SessionRig rig;
    rig.lyricLines({"<00:01.00>Hello <00:01.50>world<00:02.00>"});
    rig.session.cellEditEnded();
    const GridCell cell{core::kTextColumn, 1};
    // Keystroke by keystroke: "world" typed over, then back; it gets its time back.
    for (const char* typed : {"Hello worl", "Hello wor", "Hello worl", "Hello world"})
        rig.session.typeIntoCell(cell, typed);
    EXPECT_EQ(rig.document().cell(core::kTextColumn, 1),
              "<00:01.00>Hello <00:01.50>world<00:02.00>");
    // "world!" is a different word from "world", so 1.50 is dropped and the word falls under the
    // tag of "Hello". The end tag stays.
    rig.session.typeIntoCell(cell, "Hello world!");
    // Closes the typing as a step of its own, so the undo below takes back only the "Oh" and not
    // the typing too.
    rig.session.cellEditEnded();
    EXPECT_EQ(rig.document().cell(core::kTextColumn, 1), "<00:01.00>Hello world!<00:02.00>");
    // A new word in front has no time, so it goes before the first tag and the others keep theirs.
    rig.session.setCellText(cell, "Oh Hello world!");
    EXPECT_EQ(rig.document().cell(core::kTextColumn, 1), "Oh <00:01.00>Hello world!<00:02.00>");
    rig.session.undo(cell);
    EXPECT_EQ(rig.document().cell(core::kTextColumn, 1), "<00:01.00>Hello world!<00:02.00>");
}

}  // namespace
