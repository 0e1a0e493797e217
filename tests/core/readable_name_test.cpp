// File names are shown readably whatever bytes they hold, one name on one line.
#include <gtest/gtest.h>

#include "core/songs/readable_name.h"

using core::readableName;

// Feeds raw bytes to readableName and compares the result byte for byte. Valid UTF-8 passes
// unchanged, a byte that does not decode becomes U+FFFD, and a control character becomes its
// visible picture, so a newline turns into U+240A.
struct ReadableNameCase {
    const char* name;
    std::string bytes;
    std::string shown;
};

class ReadableNameTest : public testing::TestWithParam<ReadableNameCase> {};

TEST_P(ReadableNameTest, ShowsTheName) {
    EXPECT_EQ(readableName(GetParam().bytes), GetParam().shown);
}

// The cut sequence holds two bytes of a three-byte character and gives two replacement marks, one
// for each byte. The newline case splits its literal because a b right after \x8A would be read as
// part of the hex escape.
INSTANTIATE_TEST_SUITE_P(
    Names, ReadableNameTest,
    testing::Values(ReadableNameCase{"ascii", "/m/song.mp3", "/m/song.mp3"},
                    ReadableNameCase{"utf8", "/m/caf\xC3\xA9 \xE6\xAD\x8C.mp3",
                                     "/m/caf\xC3\xA9 \xE6\xAD\x8C.mp3"},
                    ReadableNameCase{"latin1_byte", "/m/caf\xE9.mp3", "/m/caf\xEF\xBF\xBD.mp3"},
                    ReadableNameCase{"cut_sequence_at_the_end", "/m/a\xE6\xAD",
                                     "/m/a\xEF\xBF\xBD\xEF\xBF\xBD"},
                    ReadableNameCase{"newline", "/m/a\nb.lrc",
                                     "/m/a\xE2\x90\x8A"
                                     "b.lrc"},
                    ReadableNameCase{"tab_and_delete", "\t\x7F", "\xE2\x90\x89\xE2\x90\xA1"},
                    ReadableNameCase{"leading_dash", "-reverse", "-reverse"}),
    [](const testing::TestParamInfo<ReadableNameCase>& param) { return param.param.name; });
