// Moving a time tag by a number of milliseconds in its own form.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "core/timing/tag_shift.h"

namespace {

constexpr auto kMs = core::TagPrecision::Milliseconds;

struct ShiftCase {
    const char* tag;
    int32_t deltaMs;
    std::optional<std::string> shifted;
    core::TagPrecision precision = core::TagPrecision::Hundredths;
};

const ShiftCase kShiftCases[] = {
    {"[00:12.34]", 10, "[00:12.35]"},
    {"[00:12.34]", -100, "[00:12.24]"},
    {"[00:12.345]", -10, "[00:12.335]"},
    {"[01:59.99]", 10, "[02:00.00]"},
    {"[9:59.99]", 10, "[10:00.00]"},   // one minute digit grows to two
    {"[00:15:50]", 10, "[00:15:51]"},  // the ":" separator stays
    {"[00:5.1]", 100, "[00:5.2]"},     // tenths and a one-digit second stay
    {"[00:5.1]", 5000, "[00:10.1]"},   // a second past 9 needs its second digit
    {"[00:15]", 1000, "[00:16]"},      // whole seconds stay whole
    {"[00:15]", 10, "[00:15.01]"},     // too coarse to show 10 ms: gains hundredths
    {"[00:05.1]", 10, "[00:05.11]"},   // tenths gain the hundredths
    {"[00:00.05]", -10, "[00:00.04]"},
    {"[00:00.05]", -100, "[00:00.00]"},  // never below zero
    {"[00:01.000]", -5000, "[00:00.000]"},
    {"[999:59.99]", 100, "[999:59.99]"},  // the latest time the form holds
    {"[00:12.34]", 0, "[00:12.34]"},
    {"", 10, std::nullopt},
    {"lyric", 10, std::nullopt},
    {"[ti:title]", 10, std::nullopt},
    {"[00:12.34]x", 10, std::nullopt},
    // Tags that show the move keep their form whatever the precision; a form that must grow
    // takes the chosen one, and a move finer than the form is rounded to the nearest it shows.
    {"[00:12.34]", 10, "[00:12.35]", kMs},
    {"[00:12.34]", 5, "[00:12.35]"},
    {"[00:12.34]", 4, "[00:12.34]"},
    {"[00:12.34]", 5, "[00:12.345]", kMs},
    {"[00:15]", 10, "[00:15.010]", kMs},
    {"[00:05.1]", 10, "[00:05.110]", kMs},
    {"[00:15:50]", 1, "[00:15:501]", kMs},
    {"[00:15]", 1000, "[00:16]", kMs},
    {"[999:59.99]", 5, "[999:59.99]"},  // rounding never passes the latest time
    // Word tags move the same way and keep their angle brackets.
    {"<00:12.34>", 10, "<00:12.35>"},
    {"<00:12.345>", -10, "<00:12.335>"},
    {"<00:00.05>", -100, "<00:00.00>"},
    {"<00:15>", 10, "<00:15.01>"},
    {"<00:12.34>", 5, "<00:12.345>", kMs},
    {"<00:12.34]", 10, std::nullopt},
    {"[00:12.34>", 10, std::nullopt},
};

class ShiftTable : public testing::TestWithParam<ShiftCase> {};

TEST_P(ShiftTable, moves_the_tag_in_its_own_form) {
    const ShiftCase& c = GetParam();
    EXPECT_EQ(core::shiftedTimeTag(c.tag, c.deltaMs, c.precision), c.shifted)
        << c.tag << " " << c.deltaMs;
}

INSTANTIATE_TEST_SUITE_P(Tags, ShiftTable, testing::ValuesIn(kShiftCases));

}  // namespace
