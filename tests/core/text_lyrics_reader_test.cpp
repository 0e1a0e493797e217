/*
 * Checks how plain text becomes lyric lines: split at CR, LF or CR LF, trimmed at both ends, and
 * dropped when nothing remains. Each table row pairs the whole file's bytes with the lines
 * expected in order, and one parameterized test compares them.
 */
#include "core/lyrics/text_lyrics_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace core;

using namespace std::string_literals;

namespace {

struct TextCase {
    std::string name;
    std::string file;
    std::vector<std::string> lines;
};

void PrintTo(const TextCase& c, std::ostream* os) {
    *os << c.name;
}

// In "mixed_line_ends", LF CR counts as two ends, and the empty line between them is dropped.
// Literals are split after \x1A and \xBF because a following "c" or "a" would be read as another
// hex digit. The s suffix keeps NUL bytes: those at the ends are trimmed, the inner one stays.
const TextCase kTextCases[] = {
    {"blank_lines_skipped", "a\r\n\r\n  \r\n\t\r\nb\r\n", {"a", "b"}},
    {"surrounding_blanks_and_tabs_removed", " \ta b\t \r\n\t c \r\n", {"a b", "c"}},
    {"tagged_lines_go_whole_into_text", "[ti:X]\r\n[00:01.00]Hi\r\n", {"[ti:X]", "[00:01.00]Hi"}},
    {"blank_lines_only", " \r\n\t\r\n\r\n", {}},
    {"empty_file", "", {}},
    {"cr_only_lines", "a\rb\r", {"a", "b"}},
    {"lf_only_lines", "a\nb\n", {"a", "b"}},
    {"lf_cr_is_two_line_ends", "a\n\r\nb", {"a", "b"}},
    {"mixed_line_ends", "a\r\nb\nc\rd\n\re\r\r\n\nf", {"a", "b", "c", "d", "e", "f"}},
    {"lf_lines_with_blanks", " a \n\t\n b\t\n", {"a", "b"}},
    {"last_line_without_line_end", "a\r\nb", {"a", "b"}},
    {"eof_byte_ends_the_file",
     "a\r\nb\x1A"
     "c\r\nd",
     {"a", "b"}},
    {"byte_order_mark_skipped",
     "\xEF\xBB\xBF"
     "a\r\nb",
     {"a", "b"}},
    {"nul_bytes_trimmed_at_ends", "\0a\0b\0\r\n"s, {"a\0b"s}},
    {"chinese_bytes_kept",
     "\xC4\xE3\xBA\xC3\r\n\xE4\xBD\xA0",
     {"\xC4\xE3\xBA\xC3", "\xE4\xBD\xA0"}},
};

class TextLyricsReading : public testing::TestWithParam<TextCase> {};

TEST_P(TextLyricsReading, GivesNonEmptyTrimmedLinesInOrder) {
    EXPECT_EQ(parseTextLyrics(GetParam().file), GetParam().lines);
}

INSTANTIATE_TEST_SUITE_P(Cases, TextLyricsReading, testing::ValuesIn(kTextCases),
                         [](const testing::TestParamInfo<TextCase>& testCase) {
                             return testCase.param.name;
                         });

}  // namespace
