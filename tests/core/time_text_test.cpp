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
        EXPECT_EQ(currentTimeText(static_cast<int32_t>(c.ms)), c.text) << c.ms;
    }
}

// The clock's own texts read back to their position; anything else, typed by the user, does not.
TEST(CurrentTimeMs, ReadsBackOnlyTheClocksOwnForm) {
    for (const int32_t ms : {0, 5, 59999, 187045, 3600000, 6000000, kMax}) {
        EXPECT_EQ(currentTimeMs(currentTimeText(ms)), ms) << ms;
    }
    for (const char* typed :
         {"", "abcdefghij", "1:23.456", "01:23.45", "01:23.4567", "01:60.000", "01:23,456",
          "01-23.456", "-1:23.456", "01:2x.456", "99999999:00.000", "35791:23.648"}) {
        EXPECT_EQ(currentTimeMs(typed), std::nullopt) << typed;
    }
}

TEST(LengthLabelText, RoundsToWholeSecondsHalfToEven) {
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
    const TimeCase cases[] = {
        {0, "[00:00.00]"},        {9, "[00:00.00]"},       {10, "[00:00.01]"},
        {83456, "[01:23.45]"},    {59999, "[00:59.99]"},   {240000, "[04:00.00]"},
        {6000000, "[100:00.00]"}, {kMax, "[35791:23.64]"}, {-5, "[00:00.00]"},
    };
    for (const TimeCase& c : cases) {
        EXPECT_EQ(timeTagText(c.ms), c.text) << c.ms;
    }
}

TEST(StampText, BracketsTheFirstEightBytes) {
    EXPECT_EQ(stampText("01:23.456"), "[01:23.45]");
    EXPECT_EQ(stampText(currentTimeText(83456)), timeTagText(83456));
    EXPECT_EQ(stampText(""), "[]");
    EXPECT_EQ(stampText("abc"), "[abc]");
    EXPECT_EQ(stampText("100:00.000"), "[100:00.0]");
    // Bytes, not characters: a two-byte character may be cut.
    EXPECT_EQ(stampText("\xD6\xD0\xCE\xC4\xB8\xE8\xB4\xCA\xB8\xE8"),
              "[\xD6\xD0\xCE\xC4\xB8\xE8\xB4\xCA]");
}

}  // namespace
