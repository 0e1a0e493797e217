/*
 * Checks parseLrc, which turns the bytes of a lyrics file into four header values and a list of
 * rows, each with up to four tags and a text. A table of cases drives one parameterised test:
 * every case holds the bytes of a file and the header and rows expected from it. A separate test
 * covers the optional limit on the number of rows. Text is compared as bytes, so GBK and UTF-8
 * cases stand side by side without any conversion.
 */
#include "core/lyrics/lrc_reader.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "core/lyrics/io_error.h"

using namespace core;

using namespace std::string_literals;

namespace {

// An empty `header` expects all four values to be empty, and empty `rows` expect a file without
// any lyric row; neither means that the part goes unchecked.
struct ReadCase {
    std::string name;
    std::string file;
    LrcHeader header;
    std::vector<LyricRow> rows;
};

void PrintTo(const ReadCase& c, std::ostream* os) {
    *os << c.name;
}

// Takes the text first although it is the last cell of a row, so that a line without tags needs
// one argument. row("Hi", t1) gives the cells t1, "", "", "" and "Hi".
LyricRow row(std::string text, std::string tag1 = "", std::string tag2 = "", std::string tag3 = "",
             std::string tag4 = "") {
    return {std::move(tag1), std::move(tag2), std::move(tag3), std::move(tag4), std::move(text)};
}

// Writes the file and the expected rows side by side in one loop, so the two cannot drift apart.
// The name is fixed text and fits a count of 150.
ReadCase manyLines(int count) {
    ReadCase c{"150_lyric_lines_all_kept", "[ti:Long]\r\n", {"Long", "", "", ""}, {}};
    for (int i = 0; i < count; ++i) {
        char tag[32];
        // The line number serves as its time in seconds: i = 75 gives "[01:15.00]".
        std::snprintf(tag, sizeof tag, "[%02d:%02d.00]", i / 60, i % 60);
        // The s suffix makes this an addition of strings; a char array and a plain literal cannot
        // be added.
        c.file += tag + "line "s + std::to_string(i) + "\r\n";
        c.rows.push_back(row("line " + std::to_string(i), tag));
    }
    return c;
}

// What the cases fix for tags: a time tag has one to three digits of minutes, one or two of
// seconds and, behind a dot or a colon, an optional fraction of one to three digits. Any ten bytes
// that begin with "[" and end with "]" also count as a tag, but only when more bytes follow:
// "[xx-yy zz]Hi" gives a tag and "Hi", while "[xx-yy zz]" alone is text. A time tag needs nothing
// behind it. Tags are taken from the left until four are found or the next bytes are no tag.
std::vector<ReadCase> readCases() {
    // Each of these is ten bytes long, so it fits both the time form and the form of ten bytes in
    // brackets.
    const std::string t1 = "[00:01.00]", t2 = "[00:02.00]", t3 = "[00:03.00]", t4 = "[00:04.00]";
    // What the cases fix for headers: title, artist and album values run from the fifth byte to
    // the last but one, with no look at what those bytes are. So "[title:abc]" gives the title
    // "le:abc", and "[al:Album)" gives "Album". For "[ti:abcde]X" the dropped byte is the X, which
    // leaves "abcde]"; as the first ten bytes are also a tag with text behind it, the same line
    // makes a row as well. A later header line replaces the earlier value even with an empty one,
    // which is how "[ar" clears the artist.
    return {
        {"one_tag", "[00:12.34]Hello", {}, {row("Hello", "[00:12.34]")}},
        {"two_tags", "[00:12.34][01:02.03]Hi", {}, {row("Hi", "[00:12.34]", "[01:02.03]")}},
        {"text_keeps_leading_space", "[00:12.34] Hello", {}, {row(" Hello", "[00:12.34]")}},
        // Tags alone: an instrumental break, the usual way to clear the display.
        {"tag_without_text", "[00:12.34]", {}, {row("", "[00:12.34]")}},
        {"two_tags_without_text",
         "[00:12.34][01:02.03]",
         {},
         {row("", "[00:12.34]", "[01:02.03]")}},
        {"tag_of_11_bytes", "[00:12.345]Hello", {}, {row("Hello", "[00:12.345]")}},
        {"tag_of_9_bytes", "[00:1.00]Hello", {}, {row("Hello", "[00:1.00]")}},
        {"tag_with_one_digit_minutes", "[0:10.00]Hi", {}, {row("Hi", "[0:10.00]")}},
        {"tag_without_fraction", "[00:15]Hi", {}, {row("Hi", "[00:15]")}},
        {"tag_with_tenths", "[00:15.5]Hi", {}, {row("Hi", "[00:15.5]")}},
        {"tag_with_colon_before_fraction", "[00:15:50]Hi", {}, {row("Hi", "[00:15:50]")}},
        {"tag_of_widest_form", "[999:59.999]Hi", {}, {row("Hi", "[999:59.999]")}},
        {"tags_of_mixed_widths",
         "[1:02][00:03.4][00:05.678]Hi",
         {},
         {row("Hi", "[1:02]", "[00:03.4]", "[00:05.678]")}},
        {"tags_of_other_widths_alone", "[00:01][00:02.5]", {}, {row("", "[00:01]", "[00:02.5]")}},
        // Past the time form's limits, and not ten bytes in brackets: the line is text.
        {"four_digit_minutes_no_tag", "[1234:00]x", {}, {row("[1234:00]x")}},
        {"three_digit_seconds_no_tag", "[00:123]x", {}, {row("[00:123]x")}},
        {"four_digit_fraction_no_tag", "[00:15.1234]x", {}, {row("[00:15.1234]x")}},
        {"separator_without_fraction_no_tag", "[00:15.]x", {}, {row("[00:15.]x")}},
        {"text_begins_with_bracket", "[00:12.34][chorus]", {}, {row("[chorus]", "[00:12.34]")}},
        {"text_holds_a_bracket_pair", "[00:01][x]y", {}, {row("[x]y", "[00:01]")}},
        {"title", "[ti:Song]", {"Song", "", "", ""}, {}},
        {"empty_title_replaces_earlier", "[ti:Old]\r\n[ti:]", {}, {}},
        {"later_header_replaces_earlier",
         "[ar:A]\r\n[00:01.00]x\r\n[ar:B]",
         {"", "B", "", ""},
         {row("x", t1)}},
        {"header_case_matters", "[TI:Song]", {}, {}},
        {"offset_is_not_tested_for_a_number", "[offset:-500]", {"", "", "", "-500"}, {}},
        {"only_bytes_2_and_3_compared", "[title:abc]", {"le:abc", "", "", ""}, {}},
        {"header_and_lyric_line_at_once",
         "[ti:abcde]X",
         {"abcde]", "", "", ""},
         {row("X", "[ti:abcde]")}},
        {"all_four_headers",
         "[ti:T]\r\n[ar:A]\r\n[al:B]\r\n[offset:12]",
         {"T", "A", "B", "12"},
         {}},
        {"header_value_holds_bracket", "[ar:A]B]", {"", "A]B", "", ""}, {}},
        {"last_byte_dropped_whatever_it_is",
         "[al:Album)\r\n[offset:12]\r\n[offset:5",
         {"", "", "Album", ""},
         {}},
        {"short_header_lines_give_empty_values", "[ti:T]\r\n[ti]\r\n[ar:A]\r\n[ar", {}, {}},
        {"other_headers_dropped", "[by:me]\r\n[re:x]\r\n[length:03:00]", {}, {}},
        {"blanks_and_tabs_around_line", " \t [00:12.34]Hello \t", {}, {row("Hello", "[00:12.34]")}},
        {"nul_bytes_trimmed_at_ends_kept_inside",
         "\0[00:01.00]a\0b\0\r\n"s,
         {},
         {row("a\0b"s, t1)}},
        {"three_tags_leave_column_3_empty", t1 + t2 + t3 + "Three", {}, {row("Three", t1, t2, t3)}},
        {"four_tags", t1 + t2 + t3 + t4 + "Four", {}, {row("Four", t1, t2, t3, t4)}},
        // A fifth tag stays in the text, so Save writes the line back byte for byte.
        {"five_tags", t1 + t2 + t3 + t4 + t1 + "Five", {}, {row(t1 + "Five", t1, t2, t3, t4)}},
        {"two_stamps_then_bracket_text", t1 + t2 + "[x]", {}, {row("[x]", t1, t2)}},
        {"stamp_then_tag_of_other_width", t1 + "[00:02]Hi", {}, {row("Hi", t1, "[00:02]")}},
        {"two_stamps_then_tag_of_other_width",
         t1 + t2 + "[00:03]Hi",
         {},
         {row("Hi", t1, t2, "[00:03]")}},
        {"stamp_then_ten_bytes_in_brackets",
         t1 + "[xx-yy zz]Hi",
         {},
         {row("Hi", t1, "[xx-yy zz]")}},
        {"stamp_then_nine_bytes_of_a_stamp", t1 + "[00:02.0", {}, {row("[00:02.0", t1)}},
        {"four_tags_then_bracket_text",
         t1 + t2 + t3 + t4 + "[x]",
         {},
         {row("[x]", t1, t2, t3, t4)}},
        {"ten_byte_tag_before_time_tag",
         "[xx-yy zz][00:01]Hi",
         {},
         {row("Hi", "[xx-yy zz]", "[00:01]")}},
        {"bytes_inside_brackets_not_tested", "[xx-yy zz]Hi", {}, {row("Hi", "[xx-yy zz]")}},
        // Lines without a tag are rows of text alone, unless they are header lines.
        {"line_without_tag", "Hello\r\n[not a tag", {}, {row("Hello"), row("[not a tag")}},
        {"untimed_line_trimmed", " \tHello there \t", {}, {row("Hello there")}},
        {"bracketed_word_is_text", "[chorus]", {}, {row("[chorus]")}},
        {"ten_bytes_in_brackets_alone_is_text", "[xx-yy zz]", {}, {row("[xx-yy zz]")}},
        {"ten_byte_header_line_makes_no_row",
         "[ti:abcde]\r\n[ar:vwxyz]",
         {"abcde", "vwxyz", "", ""},
         {}},
        {"other_header_lines_make_no_row",
         "[by:me]\r\n[length:03:00]\r\n[Re:x]\r\n[TI:Song]",
         {},
         {}},
        // A header line begins with "[": lyrics whose second and third bytes read "ti", "ar"
        // or "al" are rows and leave the song information alone.
        {"header_keys_without_bracket_are_text",
         "[ti:Song]\r\nStill here\r\nFar away\r\nCalling\r\nXoffset:9]",
         {"Song", "", "", ""},
         {row("Still here"), row("Far away"), row("Calling"), row("Xoffset:9]")}},
        {"half_timed_document",
         "[ti:T]\r\n[ar:]\r\n[al:]\r\n[offset:]\r\n[00:01.00]One\r\nTwo\r\n\r\n[00:03.00]\r\n"
         "Four\r\n",
         {"T", "", "", ""},
         {row("One", t1), row("Two"), row("", t3), row("Four")}},
        {"cr_lf_lines",
         "[ti:A]\r\n[00:01.00]x\r\n[00:02.00]y\r\n",
         {"A", "", "", ""},
         {row("x", t1), row("y", t2)}},
        {"cr_only_lines",
         "[ti:A]\r[00:01.00]x\r[00:02.00]y\r",
         {"A", "", "", ""},
         {row("x", t1), row("y", t2)}},
        {"lf_only_lines", "[00:01.00]x\n[00:02.00]y\n", {}, {row("x", t1), row("y", t2)}},
        {"lf_only_header_line", "[ti:A]\n[00:01.00]x\n", {"A", "", "", ""}, {row("x", t1)}},
        // CR LF is one line end; LF CR is two, with an empty line between them.
        {"mixed_line_ends",
         "[00:01.00]a\r\nb\nc\rd\n\re\r\r\n\nf",
         {},
         {row("a", t1), row("b"), row("c"), row("d"), row("e"), row("f")}},
        {"last_line_without_line_end", "[ti:A]\r\n[00:01.00]x", {"A", "", "", ""}, {row("x", t1)}},
        {"eof_byte_ends_the_file",
         "[00:01.00]x\r\n\x1A[ti:A]\r\n[00:02.00]y\r\n",
         {},
         {row("x", t1)}},
        {"eof_byte_inside_a_line",
         "[00:01.00]ab\x1A"
         "cd\r\n[00:02.00]y",
         {},
         {row("ab", t1)}},
        {"empty_file", "", {}, {}},
        {"blank_lines_only", "\r\n \r\n\t\r\n", {}, {}},
        {"gbk_chinese",
         "[ti:\xB8\xE8]\r\n[00:01.00]\xC4\xE3\xBA\xC3\r\n",
         {"\xB8\xE8", "", "", ""},
         {row("\xC4\xE3\xBA\xC3", t1)}},
        {"utf8_chinese",
         "[ar:\xE6\xAD\x8C\xE6\x89\x8B]\r\n[00:01.00]\xE4\xBD\xA0\xE5\xA5\xBD",
         {"", "\xE6\xAD\x8C\xE6\x89\x8B", "", ""},
         {row("\xE4\xBD\xA0\xE5\xA5\xBD", t1)}},
        {"byte_order_mark_skipped",
         "\xEF\xBB\xBF[ti:Song]\r\n[00:01.00]a",
         {"Song", "", "", ""},
         {row("a", t1)}},
        {"byte_order_mark_only_at_start",
         "[00:01.00]\xEF\xBB\xBF"
         "a",
         {},
         {row("\xEF\xBB\xBF"
              "a",
              t1)}},
        manyLines(150),
    };
}

class LrcReading : public testing::TestWithParam<ReadCase> {};

TEST_P(LrcReading, GivesHeadersAndLyricRows) {
    const ReadCase& c = GetParam();
    const LrcDocument document = parseLrc(c.file);
    // The four values are compared one by one, so a failure names the field that differs.
    EXPECT_EQ(document.header.title, c.header.title);
    EXPECT_EQ(document.header.artist, c.header.artist);
    EXPECT_EQ(document.header.album, c.header.album);
    EXPECT_EQ(document.header.offset, c.header.offset);
    // lyricRows() gives the rows as a vector of LyricRow, the form in which the cases hold them.
    EXPECT_EQ(document.rows.lyricRows(), c.rows);
}

// The cases are passed through ValuesIn, which copies them, so the temporary vector need not
// outlive this statement.
INSTANTIATE_TEST_SUITE_P(Cases, LrcReading, testing::ValuesIn(readCases()),
                         [](const testing::TestParamInfo<ReadCase>& testCase) {
                             return testCase.param.name;
                         });

// The limit counts rows: header lines and blank lines take none of it.
TEST(LrcRowLimit, MoreRowsThanTheLimitRaiseAnError) {
    // Three rows, "a", "b" and "c": the header line and the blank line make none, and the two tags
    // before "b" share one row.
    const std::string file = "[ti:T]\r\n\r\n[00:01.00]a\r\n[00:02.00][00:03.00]b\r\nc";
    // A limit equal to the number of rows is still accepted; the error comes with the first row
    // beyond it, here the third under a limit of 2.
    EXPECT_EQ(parseLrc(file, 3).rows.size(), 3u);
    // Blank lines make no rows, so a row takes at least one byte and the size of the file is a
    // limit that no file can exceed.
    EXPECT_EQ(parseLrc(file, file.size()).rows.size(), 3u);
    EXPECT_THROW(parseLrc(file, 2), IoError);
    EXPECT_THROW(parseLrc(file, 0), IoError);
    // One byte without a line end is already a row, so it is too much for a limit of 0.
    EXPECT_THROW(parseLrc("x", 0), IoError);
}

}  // namespace
