/*
 * Checks the guess whether bytes are UTF-8, which weighs well-formed multi-byte characters against
 * bytes that fit none. A table covers the sequence rules and mixed content, and a loop moves one
 * character across the 8-byte words in which ASCII is read.
 */
#include "core/lyrics/utf8.h"

#include <gtest/gtest.h>

#include <string>

using namespace core;

namespace {

struct EncodingCase {
    std::string name;
    std::string bytes;
    bool readsAsUtf8;
};

void PrintTo(const EncodingCase& c, std::ostream* os) {
    *os << c.name;
}

const std::string kNi = "\xE4\xBD\xA0";         // 你 in UTF-8
const std::string kNiHao = "\xC4\xE3\xBA\xC3";  // 你好 in GB18030

// One stray byte against two good characters still reads as UTF-8, and so does one cut sequence
// against one whole one. With nothing stray the answer is true, even for an empty file. A leading
// UTF-8 mark does not settle it: the GB18030 bytes after it outweigh it.
const EncodingCase kEncodingCases[] = {
    {"empty", "", true},
    {"ascii_over_several_words", "[00:01.00]Hello there, a long line", true},
    {"chinese_utf8", kNi + kNi + kNi, true},
    {"chinese_gb18030", kNiHao + kNiHao, false},
    {"one_stray_latin1_byte_among_utf8", "caf\xE9 " + kNi + kNi, true},
    {"lowest_three_byte_after_e0", "\xE0\xA0\x80", true},
    {"overlong_three_byte", "\xE0\x80\x80", false},
    {"last_before_surrogates", "\xED\x9F\xBF", true},
    {"surrogate", "\xED\xA0\x80", false},
    {"cut_sequence_at_the_end", "12345678" + kNi.substr(0, 2), false},
    {"cut_sequence_then_more", kNi.substr(0, 2) + "abcdefgh" + kNi, true},
    {"two_and_four_byte_sequences", "\xC3\xA9\xF0\x9F\x8E\xB5", true},
    {"utf8_mark_and_gb18030", "\xEF\xBB\xBF" + kNiHao + kNiHao, false},
};

class EncodingDetection : public testing::TestWithParam<EncodingCase> {};

TEST_P(EncodingDetection, WeighsWellFormedAgainstStrayBytes) {
    EXPECT_EQ(readsAsUtf8(GetParam().bytes), GetParam().readsAsUtf8);
}

INSTANTIATE_TEST_SUITE_P(Cases, EncodingDetection, testing::ValuesIn(kEncodingCases),
                         [](const auto& row) { return row.param.name; });

// ASCII is read a word of 8 bytes at a time: a character at any place around the words' edges,
// whole or cut, is still weighed.
TEST(EncodingDetection, CharacterAtEveryPlaceAroundTheWords) {
    // Up to 17 leading bytes pass two word edges. With 6 or 7 before it, the three-byte character
    // straddles the edge at 8; the tail of 0 to 9 bytes puts the end of input inside, at or past a
    // word.
    for (std::size_t before = 0; before <= 17; ++before) {
        for (std::size_t after = 0; after <= 9; ++after) {
            const std::string ascii(before, 'a');
            const std::string tail(after, 'b');
            EXPECT_TRUE(readsAsUtf8(ascii + kNi + tail)) << before << " " << after;
            EXPECT_FALSE(readsAsUtf8(ascii + kNiHao + tail)) << before << " " << after;
            EXPECT_FALSE(readsAsUtf8(ascii + kNi.substr(0, 2) + tail)) << before << " " << after;
        }
    }
}

}  // namespace
