/*
 * Checks conversion of files with a UTF-32 byte order mark to UTF-8, in both byte orders, with
 * nullopt for files that lack the mark.
 */
#include "core/lyrics/utf32.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

using namespace core;

using namespace std::string_literals;

namespace {

// The little-endian mark FF FE 00 00 begins with the UTF-16 one, so all four bytes must match
// before a file counts as UTF-32. Units that are no character, here D800, 110000 and a last unit
// cut to two bytes, each become one U+FFFD.
struct Utf32Case {
    const char* name;
    std::string file;
    std::optional<std::string> utf8;
};

void PrintTo(const Utf32Case& c, std::ostream* os) {
    *os << c.name;
}

// "[ti:歌]" CR LF, "😀" in both byte orders.
const Utf32Case kUtf32Cases[] = {
    {"little_endian",
     "\xFF\xFE\0\0[\0\0\0t\0\0\0i\0\0\0:\0\0\0\x4C\x6B\0\0]\0\0\0\r\0\0\0\n\0\0\0\x00\xF6\x01\0"s,
     "[ti:\xE6\xAD\x8C]\r\n\xF0\x9F\x98\x80"},
    {"big_endian",
     "\0\0\xFE\xFF\0\0\0[\0\0\0t\0\0\0i\0\0\0:\0\0\x6B\x4C\0\0\0]\0\0\0\r\0\0\0\n\0\x01\xF6\x00"s,
     "[ti:\xE6\xAD\x8C]\r\n\xF0\x9F\x98\x80"},
    {"mark_alone", "\xFF\xFE\0\0"s, ""},
    {"surrogate_too_large_and_cut_last_unit",
     "\xFF\xFE\0\0\x00\xD8\0\0a\0\0\0\0\0\x11\0b\0\0\0x\0"s,
     "\xEF\xBF\xBD"
     "a\xEF\xBF\xBD"
     "b\xEF\xBF\xBD"},
    {"utf16_mark_is_no_utf32", "\xFF\xFEx\0"s, std::nullopt},
    {"no_mark_is_no_utf32", "[ti:A]\r\n", std::nullopt},
};

class Utf32Files : public testing::TestWithParam<Utf32Case> {};

TEST_P(Utf32Files, ComeAsUtf8) {
    EXPECT_EQ(utf32FileAsUtf8(GetParam().file), GetParam().utf8);
}

INSTANTIATE_TEST_SUITE_P(Cases, Utf32Files, testing::ValuesIn(kUtf32Cases),
                         [](const testing::TestParamInfo<Utf32Case>& testCase) {
                             return std::string(testCase.param.name);
                         });

}  // namespace
