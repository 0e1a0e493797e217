/*
 * Checks with a table of paths that lrcFileNameFor replaces the last extension of the file name
 * with .lrc, or appends .lrc where there is none.
 */
#include "core/lyrics/lrc_file_name.h"

#include <gtest/gtest.h>

#include <string>

using namespace core;

namespace {

struct NameCase {
    const char* name;
    std::string songPath;
    std::string lrcPath;
};

void PrintTo(const NameCase& c, std::ostream* os) {
    *os << c.name;
}

// A dot counts only behind the last folder separator, be it a slash or a backslash:
// "/music/album.v2/song" keeps its folder name and gets .lrc appended. A dot at the very end
// counts as an empty extension, so "/music/song." does not get a second dot. An empty path gives
// ".lrc" alone.
const NameCase kNameCases[] = {
    {"no_song", "", ".lrc"},
    {"extension_replaced", "/music/song.mp3", "/music/song.lrc"},
    {"only_last_extension_replaced", "/music/song.live.mp3", "/music/song.live.lrc"},
    {"no_extension_appends", "/music/song", "/music/song.lrc"},
    {"dot_in_folder_is_no_extension", "/music/album.v2/song", "/music/album.v2/song.lrc"},
    {"dot_in_folder_and_extension", "/music/album.v2/song.mp3", "/music/album.v2/song.lrc"},
    {"root_folder", "/song", "/song.lrc"},
    {"root_folder_with_extension", "/song.wav", "/song.lrc"},
    {"trailing_dot", "/music/song.", "/music/song.lrc"},
    {"windows_like_folder_with_dot", "C:\\a.b\\c", "C:\\a.b\\c.lrc"},
    {"windows_like_with_extension", "C:\\a.b\\c.mp3", "C:\\a.b\\c.lrc"},
    {"drive_colon_ends_the_extension_search", "C:song", "C:song.lrc"},
    {"chinese_name", "/\xE6\xAD\x8C/\xE6\x9B\xB2.mp3", "/\xE6\xAD\x8C/\xE6\x9B\xB2.lrc"},
};

class LrcFileName : public testing::TestWithParam<NameCase> {};

TEST_P(LrcFileName, ReplacesOrAppendsExtension) {
    EXPECT_EQ(lrcFileNameFor(GetParam().songPath), GetParam().lrcPath);
}

INSTANTIATE_TEST_SUITE_P(Cases, LrcFileName, testing::ValuesIn(kNameCases),
                         [](const testing::TestParamInfo<NameCase>& testCase) {
                             return std::string(testCase.param.name);
                         });

}  // namespace
