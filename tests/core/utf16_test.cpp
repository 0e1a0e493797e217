/*
 * Checks that a file starting with a UTF-16 byte order mark comes back as UTF-8 without the mark,
 * in either byte order, and that other files are declined.
 */
#include "core/lyrics/utf16.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

using namespace core;

using namespace std::string_literals;

namespace {

// An empty utf8 means a file with a mark and no text; nullopt means not UTF-16 at all. Each
// unpaired surrogate or leftover odd byte becomes one U+FFFD (EF BF BD), and the valid characters
// around it survive.
struct Utf16Case {
    const char* name;
    std::string file;
    std::optional<std::string> utf8;
};

void PrintTo(const Utf16Case& c, std::ostream* os) {
    *os << c.name;
}

// "[ti:歌]" CR LF, "😀" (a surrogate pair) in both byte orders.
const Utf16Case kUtf16Cases[] = {
    {"little_endian", "\xFF\xFE[\0t\0i\0:\0\x4C\x6B]\0\r\0\n\0\x3D\xD8\x00\xDE"s,
     "[ti:\xE6\xAD\x8C]\r\n\xF0\x9F\x98\x80"},
    {"big_endian", "\xFE\xFF\0[\0t\0i\0:\x6B\x4C\0]\0\r\0\n\xD8\x3D\xDE\x00"s,
     "[ti:\xE6\xAD\x8C]\r\n\xF0\x9F\x98\x80"},
    {"mark_alone", "\xFF\xFE", ""},
    {"lone_surrogates_and_odd_last_byte",
     "\xFF\xFE\x00\xDC"
     "a\0\x3D\xD8"
     "b\0x"s,
     "\xEF\xBF\xBD"
     "a\xEF\xBF\xBD"
     "b\xEF\xBF\xBD"},
    {"no_mark_is_no_utf16", "[ti:A]\r\n", std::nullopt},
    {"utf8_mark_is_no_utf16", "\xEF\xBB\xBF[ti:A]", std::nullopt},
};

class Utf16Files : public testing::TestWithParam<Utf16Case> {};

TEST_P(Utf16Files, ComeAsUtf8) {
    EXPECT_EQ(utf16FileAsUtf8(GetParam().file), GetParam().utf8);
}

INSTANTIATE_TEST_SUITE_P(Cases, Utf16Files, testing::ValuesIn(kUtf16Cases),
                         [](const testing::TestParamInfo<Utf16Case>& testCase) {
                             return std::string(testCase.param.name);
                         });

}  // namespace
