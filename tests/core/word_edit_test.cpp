// Splitting lyrics into words, and retyped word-timed texts keeping the times of their words.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "core/timing/word_edit.h"
#include "core/timing/word_split.h"

using core::TextEncoding;

namespace {

// One text with its expected cut. Every word carries the blanks that follow it, so leadingBlanks
// and then the words in order give text back byte for byte.
struct SplitCase {
    const char* name;
    std::string text;
    TextEncoding encoding;
    std::string leadingBlanks;
    std::vector<std::string> words;
};

// In the first row the two blanks before Hello go to leadingBlanks and the two after it stay on
// the word: "Hello  ", "big ", "world". Text of nothing but blanks has no words at all. The
// encoding decides where a character ends: under Gb18030 the bytes C4 E3 make one word.
const SplitCase kSplitCases[] = {
    {"latin_at_blanks",
     "  Hello  big world",
     TextEncoding::Utf8,
     "  ",
     {"Hello  ", "big ", "world"}},
    {"each_hanzi", "我爱你", TextEncoding::Utf8, "", {"我", "爱", "你"}},
    {"punctuation_stays_with_its_word",
     "你好，世界。",
     TextEncoding::Utf8,
     "",
     {"你", "好，", "世", "界。"}},
    {"hangul_and_latin", "사랑 love", TextEncoding::Utf8, "", {"사", "랑 ", "love"}},
    {"latin_after_hanzi_is_a_word", "我love你", TextEncoding::Utf8, "", {"我", "love", "你"}},
    {"gb18030_characters",
     "\xC4\xE3\xBA\xC3 ok",
     TextEncoding::Gb18030,
     "",
     {"\xC4\xE3", "\xBA\xC3 ", "ok"}},
    {"stray_byte_is_a_letter", "a\xFF b", TextEncoding::Utf8, "", {"a\xFF ", "b"}},
    {"blanks_only", "   ", TextEncoding::Utf8, "   ", {}},
};

// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the namespace
// of SplitCase; without it a failing row would be printed as raw bytes.
void PrintTo(const SplitCase& row, std::ostream* out) {
    *out << row.name;
}

class SplitTable : public testing::TestWithParam<SplitCase> {};

TEST_P(SplitTable, cuts_words_and_joins_back) {
    const SplitCase& c = GetParam();
    const core::SplitWords split = core::splitIntoWords(c.text, c.encoding);
    EXPECT_EQ(split.leadingBlanks, c.leadingBlanks);
    EXPECT_EQ(split.words, c.words);
    // Checks the table too: a row whose expected pieces lose a byte of its text cannot pass both
    // this and the comparisons above.
    std::string joined = split.leadingBlanks;
    for (const std::string& word : split.words) joined += word;
    EXPECT_EQ(joined, c.text);
}

INSTANTIATE_TEST_SUITE_P(Texts, SplitTable, testing::ValuesIn(kSplitCases),
                         [](const auto& row) { return std::string(row.param.name); });

struct EditCase {
    const char* name;
    std::string before;
    std::string typed;
    std::string after;
};

// Has to stand above kEditCases: both are built at start-up in order of declaration, and the rows
// copy this string.
const std::string kTimed = "<00:01.00>Hello <00:01.50>big <00:02.00>world<00:02.50>";

// A word that is found again keeps its tag, and a new word gets no time but joins the one before
// it. With "Hello large world", big is gone and its 1.50 with it, so large falls under Hello at
// 1.00 and world stays at 2.00. When no word is found again, the typed text comes out bare.
const EditCase kEditCases[] = {
    {"unchanged_reading_keeps_the_bytes", "v1: <00:01.00> Hello <00:01.50> world <00:02.00> ",
     "Hello world", "v1: <00:01.00> Hello <00:01.50> world <00:02.00> "},
    {"word_changed_loses_its_time", kTimed, "Hello large world",
     "<00:01.00>Hello large <00:02.00>world<00:02.50>"},
    {"word_inserted_joins_the_word_before", kTimed, "Hello big bad world",
     "<00:01.00>Hello <00:01.50>big bad <00:02.00>world<00:02.50>"},
    {"word_removed", kTimed, "Hello world", "<00:01.00>Hello <00:02.00>world<00:02.50>"},
    {"new_first_word_comes_before_the_tags", kTimed, "Oh Hello big world",
     "Oh <00:01.00>Hello <00:01.50>big <00:02.00>world<00:02.50>"},
    {"merged_word_keeps_its_one_time", "<00:01.00>Hello big <00:02.00>world", "Hello big world!",
     "<00:01.00>Hello big world!"},
    {"voice_kept", "v2:<00:01.00>a <00:01.50>b", "a c", "v2:<00:01.00>a c"},
    {"voice_and_its_blank_kept", "v1: <00:01.00> a <00:01.50> b", "a c", "v1: <00:01.00>a c"},
    {"every_word_new_drops_the_times", kTimed, "Other text", "Other text"},
    {"typed_tags_are_taken_as_typed", kTimed, "<00:09.00>Mine", "<00:09.00>Mine"},
    {"text_without_word_times_as_typed", "plain line", "plain line!", "plain line!"},
    {"cjk_character_changed", "<00:01.00>我<00:01.20>爱<00:01.40>你<00:01.60>", "我恨你",
     "<00:01.00>我恨<00:01.40>你<00:01.60>"},
};

void PrintTo(const EditCase& row, std::ostream* out) {
    *out << row.name;
}

class EditTable : public testing::TestWithParam<EditCase> {};

TEST_P(EditTable, keeps_the_times_of_the_words_that_stayed) {
    const EditCase& c = GetParam();
    EXPECT_EQ(core::textKeepingWordTimes(c.before, c.typed, TextEncoding::Utf8), c.after);
}

INSTANTIATE_TEST_SUITE_P(Edits, EditTable, testing::ValuesIn(kEditCases),
                         [](const auto& row) { return std::string(row.param.name); });

}  // namespace
