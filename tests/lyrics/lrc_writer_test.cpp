/*
 * Compares the bytes formatLrc gives for small documents with bytes written out by hand, then
 * sends one document through formatLrc and parseLrc and expects it back. The header fields come
 * first, one bracketed row each; below them a row is its tag cells in order and then its text,
 * ended by CR LF.
 */
#include "lyrics/lrc_writer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lyrics/lrc_reader.h"

using namespace std::string_literals;

namespace {

struct WriteCase {
    std::string name;
    LrcDocument document;
    std::string bytes;
};

void PrintTo(const WriteCase& c, std::ostream* os) {
    *os << c.name;
}

// What a header with four empty values gives: the names stay, each in its own row.
const std::string kEmptyHeader = "[ti:]\r\n[ar:]\r\n[al:]\r\n[offset:]\r\n";

// Cells go out as they are and an empty one leaves no trace, so "chorus", "", "[00:02.00]" becomes
// chorus[00:02.00]. The s suffix on "x\0y" keeps the NUL and what follows it; a plain literal
// would end at x.
std::vector<WriteCase> writeCases() {
    return {
        {"empty_values_header_row_alone", {}, kEmptyHeader},
        {"header_values_as_they_stand",
         {{" T] ", "\xB8\xE8\xCA\xD6", "\xE4\xBD\xA0", "-500"}, {}},
         "[ti: T] ]\r\n[ar:\xB8\xE8\xCA\xD6]\r\n[al:\xE4\xBD\xA0]\r\n[offset:-500]\r\n"},
        {"tags_filled_from_the_left",
         {{}, {{"[00:01.00]", "[00:02.00]", "", "", "Hi"}, {"[00:03.00]", "", "", "", " Yo "}}},
         kEmptyHeader + "[00:01.00][00:02.00]Hi\r\n[00:03.00] Yo \r\n"},
        {"row_with_empty_text",
         {{}, {{"[00:01.00]", "", "", "", ""}}},
         kEmptyHeader + "[00:01.00]\r\n"},
        {"empty_row_and_bare_text",
         {{}, {{}, {"", "", "", "", "plain"}}},
         kEmptyHeader + "\r\nplain\r\n"},
        {"tag_cell_with_other_text_and_gap",
         {{}, {{"chorus", "", "[00:02.00]", "", "x\0y"s}}},
         kEmptyHeader + "chorus[00:02.00]x\0y\r\n"s},
    };
}

class LrcWriting : public testing::TestWithParam<WriteCase> {};

TEST_P(LrcWriting, GivesExactBytes) {
    EXPECT_EQ(formatLrc(GetParam().document), GetParam().bytes);
}

INSTANTIATE_TEST_SUITE_P(Cases, LrcWriting, testing::ValuesIn(writeCases()),
                         [](const testing::TestParamInfo<WriteCase>& testCase) {
                             return testCase.param.name;
                         });

TEST(LrcRoundTrip, DocumentOfTimeTagsAndTextReadsBackUnchanged) {
    // Tags fill the cells from the left, because a gap would leave no trace in the bytes to read
    // back. The lone brackets in "Singer [live" and "four]" must not pass for tags.
    const LrcDocument written{
        {"\xE6\xAD\x8C", "Singer [live", "\xB8\xE8", "-250"},
        {
            {"[00:01.00]", "", "", "", "One"},
            {"[00:02.00]", "[01:02.03]", "", "", " two with \xE4\xBD\xA0"},
            {"[00:03.00]", "[00:04.00]", "[00:05.00]", "", "\xC4\xE3\xBA\xC3"},
            {"[00:06.00]", "[00:07.00]", "[00:08.00]", "[00:09.00]", "four]"},
        }};
    const LrcDocument read = parseLrc(formatLrc(written));
    EXPECT_EQ(read.header.title, written.header.title);
    EXPECT_EQ(read.header.artist, written.header.artist);
    EXPECT_EQ(read.header.album, written.header.album);
    EXPECT_EQ(read.header.offset, written.header.offset);
    EXPECT_EQ(read.rows, written.rows);
}

}  // namespace
