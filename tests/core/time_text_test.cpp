/*
 * Checks the conversions between milliseconds and the texts for the clock, the length label and
 * time tags. They differ in rounding: the clock shows the exact millisecond, the length label
 * rounds halves to even, plain tags cut down, and stamped tags round halves up or keep the
 * millisecond. Negative times show as zero, and minutes grow past two digits instead of turning
 * into hours.
 */
#include "core/timing/time_text.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

using namespace core;

namespace {

struct TimeCase {
    int64_t ms;
    std::string text;
};

constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
constexpr int32_t kMin = std::numeric_limits<int32_t>::min();

TEST(CurrentTimeText, ShowsMinutesSecondsAndMilliseconds) {
    const TimeCase cases[] = {
        {0, "00:00.000"},       {5, "00:00.005"},        {999, "00:00.999"},
        {1000, "00:01.000"},    {59999, "00:59.999"},    {60000, "01:00.000"},
        {187045, "03:07.045"},  {3599999, "59:59.999"},  {3600000, "60:00.000"},
        {3660000, "61:00.000"}, {6000000, "100:00.000"}, {kMax, "35791:23.647"},
        {-1, "00:00.000"},      {kMin, "00:00.000"},
    };
    for (const TimeCase& c : cases) {
        // The table's 64-bit values all lie between kMin and kMax, so the narrowing changes none
        // of them.
        EXPECT_EQ(currentTimeText(static_cast<int32_t>(c.ms)), c.text) << c.ms;
    }
}

// The clock's own texts read back to their position; anything else, typed by the user, does not.
TEST(CurrentTimeMs, ReadsBackOnlyTheClocksOwnForm) {
    for (const int32_t ms : {0, 5, 59999, 187045, 3600000, 6000000, kMax}) {
        EXPECT_EQ(currentTimeMs(currentTimeText(ms)), ms) << ms;
    }
    // Besides wrong shapes, this covers seconds above 59 and times beyond int32_t: 35791:23.648 is
    // 2147483648 ms, one more than kMax.
    for (const char* typed :
         {"", "abcdefghij", "1:23.456", "01:23.45", "01:23.4567", "01:60.000", "01:23,456",
          "01-23.456", "-1:23.456", "01:2x.456", "99999999:00.000", "35791:23.648"}) {
        EXPECT_EQ(currentTimeMs(typed), std::nullopt) << typed;
    }
}

TEST(LengthLabelText, RoundsToWholeSecondsHalfToEven) {
    // 1500 and 2500 ms both give 2 s, the even neighbour, and 3500 gives 4. Rounding comes before
    // the split into minutes, so 59500 becomes 60 s and shows as 01:00.
    const TimeCase cases[] = {
        {0, "00:00"},       {499, "00:00"},    {500, "00:00"},    {501, "00:01"},
        {1500, "00:02"},    {2500, "00:02"},   {3500, "00:04"},   {59500, "01:00"},
        {60500, "01:00"},   {225000, "03:45"}, {225499, "03:45"}, {6000000, "100:00"},
        {kMax, "35791:24"}, {-1000, "00:00"},  {kMin, "00:00"},
    };
    for (const TimeCase& c : cases) {
        EXPECT_EQ(lengthLabelText(static_cast<int32_t>(c.ms)), c.text) << c.ms;
    }
}

TEST(TimeTagText, WritesHundredthsRoundedDown) {
    // 83456 ms is 8345 whole hundredths, and the remaining 6 ms are dropped.
    const TimeCase cases[] = {
        {0, "[00:00.00]"},        {9, "[00:00.00]"},       {10, "[00:00.01]"},
        {83456, "[01:23.45]"},    {59999, "[00:59.99]"},   {240000, "[04:00.00]"},
        {6000000, "[100:00.00]"}, {kMax, "[35791:23.64]"}, {-5, "[00:00.00]"},
    };
    for (const TimeCase& c : cases) {
        EXPECT_EQ(timeTagText(c.ms), c.text) << c.ms;
    }
}

TEST(StampTagText, RoundsToTheNearestHundredthOrWritesTheMillisecond) {
    using core::TagPrecision;
    // 59995 ms rounds to 6000 hundredths, so the carry must reach the minutes rather than show 60
    // seconds.
    const struct {
        int64_t ms;
        TagPrecision precision;
        const char* text;
    } cases[] = {
        {83454, TagPrecision::Hundredths, "[01:23.45]"},
        {83455, TagPrecision::Hundredths, "[01:23.46]"},  // a half goes up
        {83459, TagPrecision::Hundredths, "[01:23.46]"},
        {59995, TagPrecision::Hundredths, "[01:00.00]"},  // into the next minute
        {5999996, TagPrecision::Hundredths, "[100:00.00]"},
        {-7, TagPrecision::Hundredths, "[00:00.00]"},
        {83456, TagPrecision::Milliseconds, "[01:23.456]"},
        {59999, TagPrecision::Milliseconds, "[00:59.999]"},
        {6000001, TagPrecision::Milliseconds, "[100:00.001]"},
        {-7, TagPrecision::Milliseconds, "[00:00.000]"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(core::stampTagText(c.ms, c.precision), c.text) << c.ms;
    }
}

}  // namespace
