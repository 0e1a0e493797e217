// The words of a lyric text with their times, as enhanced LRC writes them in the files people
// download: read into words and times, written back byte for byte, and read as plain words.
#include "core/timing/word_times.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/timing/tag_shift.h"
#include "session_rig.h"

using core::parseWordTimes;
using core::plainLyricText;

namespace {

// One lyric text and what reading it must give. Text ahead of the first tag belongs to no word, so
// startsMs has one entry for each well-formed tag except a closing one.
struct WordsCase {
    const char* name;
    std::string text;
    std::vector<int32_t> startsMs;  // of the words, in order
    std::optional<int32_t> endMs;   // the closing tag's
    std::string plain;
    // Kept with its colon and the blanks before it, as in " v2:"; the default serves the rows
    // without a voice.
    std::string voice = {};
};

// Times are minutes, seconds and a fraction read by its digits: 12.5 is 12500 ms, and <1:03:50> is
// 60000 + 3000 + 500 = 63500 ms. The last tag is the closing one when only blanks follow it and a
// word stands before it; a lone <00:01.00> is a word without text. Blanks at the edges are dropped
// from the plain text only when the text has word times.
const WordsCase kWordsCases[] = {
    {"tags_without_spaces_and_a_closing_tag",
     "<00:12.00>Hello <00:12.48>world <00:13.10>",
     {12000, 12480},
     13100,
     "Hello world"},
    {"spaces_on_both_sides_of_every_tag",
     " <00:12.00> Hello <00:12.48> world <00:13.10>",
     {12000, 12480},
     13100,
     "Hello world"},
    {"syllables_inside_a_word",
     "<00:01.00>Hel<00:01.20>lo <00:01.50>world",
     {1000, 1200, 1500},
     std::nullopt,
     "Hello world"},
    {"one_fraction_digit", "<00:12.5>a <00:12.8>b", {12500, 12800}, std::nullopt, "a b"},
    {"three_fraction_digits_and_characters_of_their_own",
     "<00:12.000>你<00:12.345>好<00:12.999>",
     {12000, 12345},
     12999,
     "你好"},
    {"no_fraction_and_the_colon_form",
     "<01:02>a <1:03:50>b <100:00.00>c",
     {62000, 63500, 6000000},
     std::nullopt,
     "a b c"},
    {"gb18030_bytes_between_tags",
     "<00:01.00>\xC4\xE3<00:01.50>\xBA\xC3<00:02.00>",
     {1000, 1500},
     2000,
     "\xC4\xE3\xBA\xC3"},
    {"first_voice",
     "v1:<00:01.00>Hi <00:01.50>there <00:02.00>",
     {1000, 1500},
     2000,
     "Hi there",
     "v1:"},
    {"second_voice_after_a_blank_with_one_before_its_words",
     " v2: <00:01.00>Hi",
     {1000},
     std::nullopt,
     "Hi",
     " v2:"},
    {"voice_without_word_times", "v1:Just the line", {}, std::nullopt, "Just the line", "v1:"},
    {"not_a_voice", "v:x v123:y", {}, std::nullopt, "v:x v123:y"},
    {"words_before_the_first_tag", "Hi <00:03.40>there", {3400}, std::nullopt, "Hi there"},
    {"malformed_tags_stay_text",
     "<00:1x.00>a <3 <00:01.00>b <0:01.0000>c <00:01.00]d <:01.00>",
     {1000},
     std::nullopt,
     "<00:1x.00>a <3 b <0:01.0000>c <00:01.00]d <:01.00>"},
    {"blanks_after_the_closing_tag", "<00:01.00>a <00:02.00> \t", {1000}, 2000, "a"},
    {"two_tags_in_a_row_time_an_empty_word",
     "<00:01.00><00:01.50>a <00:02.00>",
     {1000, 1500},
     2000,
     "a"},
    {"a_lone_tag_is_a_word_without_text", "<00:01.00>", {1000}, std::nullopt, ""},
    {"a_line_tag_in_the_text_is_text",
     "[00:05.00]x <00:06.00>y",
     {6000},
     std::nullopt,
     "[00:05.00]x y"},
    {"blanks_of_an_untimed_text_stay", "  two  spaces ", {}, std::nullopt, "  two  spaces "},
    {"empty", "", {}, std::nullopt, ""},
};

class WordsTable : public testing::TestWithParam<WordsCase> {};

TEST_P(WordsTable, reads_the_words_and_their_times_and_writes_back_the_same_bytes) {
    const WordsCase& c = GetParam();
    const core::WordTimedText parsed = parseWordTimes(c.text);
    std::vector<int32_t> starts;
    for (const core::TimedWord& word : parsed.words) starts.push_back(word.start.ms);
    EXPECT_EQ(starts, c.startsMs);
    EXPECT_EQ(parsed.end ? std::optional<int32_t>(parsed.end->ms) : std::nullopt, c.endMs);
    EXPECT_EQ(parsed.voice, c.voice);
    // Holds for odd input as well: <00:1x.00> and <0:01.0000> stay in the text, and tags such as
    // <1:03:50> go out in the form they came in.
    EXPECT_EQ(core::formatWordTimes(parsed), c.text);
    EXPECT_EQ(plainLyricText(parsed), c.plain);
    // The overload for raw text has to agree with the one for parsed text.
    EXPECT_EQ(plainLyricText(c.text), c.plain);
}

INSTANTIATE_TEST_SUITE_P(Forms, WordsTable, testing::ValuesIn(kWordsCases), caseName<WordsCase>);

TEST(Words, each_word_keeps_its_written_form) {
    // The blanks around a tag have fixed places: those before the first tag go to lead, those
    // after a tag open the text of its word. The two tags differ in their digits, so a form
    // rebuilt from the milliseconds would be noticed.
    const core::WordTimedText parsed = parseWordTimes(" <00:12.00> Hello <00:12.480>world");
    ASSERT_EQ(parsed.words.size(), 2u);
    EXPECT_EQ(parsed.lead, " ");
    EXPECT_EQ(parsed.words[0].start.written, "<00:12.00>");
    EXPECT_EQ(parsed.words[0].text, " Hello ");
    EXPECT_EQ(parsed.words[1].start.written, "<00:12.480>");
    EXPECT_EQ(parsed.words[1].text, "world");
}

TEST(BackgroundLine, gives_the_words_inside_its_brackets) {
    // The bracket pair has to enclose the whole line, apart from blanks around it. Blanks inside
    // stay, so [bg: ah] gives " ah". An empty pair gives an empty string, which differs from the
    // nullopt for a line of another kind or one without its closing bracket.
    EXPECT_EQ(core::backgroundLineWords("[bg:<00:13.00>ooh <00:13.50>]"),
              "<00:13.00>ooh <00:13.50>");
    EXPECT_EQ(core::backgroundLineWords(" [bg: ah]\t"), " ah");
    EXPECT_EQ(core::backgroundLineWords("[bg:]"), "");
    EXPECT_EQ(core::backgroundLineWords("[by:someone]"), std::nullopt);
    EXPECT_EQ(core::backgroundLineWords("[bg:<00:13.00>ooh"), std::nullopt);
    EXPECT_EQ(core::backgroundLineWords("[00:13.00][bg:x]"), std::nullopt);
}

constexpr auto kMs = core::TagPrecision::Milliseconds;

struct WordShiftCase {
    const char* name;
    std::string text;
    int32_t deltaMs;
    std::optional<std::string> shifted;
    // Used for a tag whose own digits cannot hold the move; when <00:01.5> moves by -200 ms, one
    // digit is enough and stays.
    core::TagPrecision precision = core::TagPrecision::Hundredths;
};

// Each tag moves on its own. With -1500 ms, 500 and 1200 would fall below zero and become 0 while
// 2000 becomes 500, so the gaps between words can shrink. With 4 ms, a tag in hundredths rounds
// back to <00:01.00> and one in milliseconds goes from 1.001 to 1.005.
const WordShiftCase kWordShiftCases[] = {
    {"every_tag_with_the_closing_one", "<00:12.00>Hello <00:12.48>world <00:13.10>", 1000,
     "<00:13.00>Hello <00:13.48>world <00:14.10>"},
    {"each_tag_keeps_its_own_precision", " v1: <00:01.5> a <00:01.75> b <00:02.000> ", -200,
     " v1: <00:01.3> a <00:01.55> b <00:01.800> "},
    {"a_move_finer_than_the_tag_is_rounded", "<00:01.00>a <00:01.001>b", 4,
     "<00:01.00>a <00:01.005>b"},
    {"a_tag_too_coarse_takes_the_chosen_precision", "<00:01.00>a <00:02>b", 5,
     "<00:01.005>a <00:02.005>b", kMs},
    {"below_zero_stops_at_zero", "<00:00.50>a <00:01.20>b <00:02.00>", -1500,
     "<00:00.00>a <00:00.00>b <00:00.50>"},
    {"malformed_tags_stay", "<00:1x.00>a <00:01.00>b", 100, "<00:1x.00>a <00:01.10>b"},
    {"line_tags_in_the_text_stay", "[00:01.00]a <00:01.00>b", 100, "[00:01.00]a <00:01.10>b"},
    {"no_word_times", "[00:01.00] plain", 100, std::nullopt},
};

class WordShiftTable : public testing::TestWithParam<WordShiftCase> {};

TEST_P(WordShiftTable, moves_the_word_times_in_their_own_forms) {
    const WordShiftCase& c = GetParam();
    EXPECT_EQ(core::shiftedWordTimes(c.text, c.deltaMs, c.precision), c.shifted);
}

INSTANTIATE_TEST_SUITE_P(Texts, WordShiftTable, testing::ValuesIn(kWordShiftCases),
                         caseName<WordShiftCase>);

}  // namespace
