/*
 * Checks how a song's length is shared out as time tags, one for each row. A table compares whole
 * lists of tags for chosen lengths, including zero, negative and the largest int32_t. A separate
 * sweep over row counts checks that the last tag is the full length.
 */
#include "core/timing/even_distribution.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "core/timing/time_text.h"

using namespace core;

namespace {

struct DistributionCase {
    const char* name;
    int32_t lengthMs;
    int rows;
    std::vector<std::string> tags;
};

void PrintTo(const DistributionCase& c, std::ostream* out) {
    *out << c.name;
}

// Row k of n gets length * k / n, rounded to a millisecond and then cut to hundredths. For 10000
// ms over three rows the second share is 6666.67, rounded to 6667 and shown as [00:06.66].
const DistributionCase kCases[] = {
    {"FourMinutesOverFourRows",
     240000,
     4,
     {"[01:00.00]", "[02:00.00]", "[03:00.00]", "[04:00.00]"}},
    {"TenSecondsOverThreeRows", 10000, 3, {"[00:03.33]", "[00:06.66]", "[00:10.00]"}},
    {"UnknownLength", 0, 3, {"[00:00.00]", "[00:00.00]", "[00:00.00]"}},
    {"NegativeLengthCountsAsZero", -5000, 2, {"[00:00.00]", "[00:00.00]"}},
    {"OneRowGetsTheLength", 187045, 1, {"[03:07.04]"}},
    {"HundredMinutes", 6000000, 2, {"[50:00.00]", "[100:00.00]"}},
    // 9.5 ms rounds to 10: truncating would give [00:00.00].
    {"HalfRoundsToEvenUpward", 19, 2, {"[00:00.01]", "[00:00.01]"}},
    // 59999.5 ms rounds to 60000: truncating would stay in minute 0.
    {"HalfCrossesAMinute", 119999, 2, {"[01:00.00]", "[01:59.99]"}},
    {"LongestLength", std::numeric_limits<int32_t>::max(), 2, {"[17895:41.82]", "[35791:23.64]"}},
    {"NoRows", 10000, 0, {}},
};

class EvenDistribution : public testing::TestWithParam<DistributionCase> {};

TEST_P(EvenDistribution, GivesEachRowItsShareOfTheLength) {
    EXPECT_EQ(evenTimeTags(GetParam().lengthMs, GetParam().rows), GetParam().tags);
}

INSTANTIATE_TEST_SUITE_P(Lengths, EvenDistribution, testing::ValuesIn(kCases),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

TEST(EvenDistributionSum, LastRowGetsTheFullLengthWhateverTheRowCount) {
    // Rounding one share and multiplying it would drift: 237541 / 700 rounds to 339, and 700 * 339
    // is 237300, 241 ms short.
    const int32_t length = 237541;
    for (int rows = 1; rows <= 700; ++rows) {
        const std::vector<std::string> tags = evenTimeTags(length, rows);
        // An empty list must stop the test here, since back() needs an element.
        ASSERT_EQ(tags.size(), static_cast<std::size_t>(rows));
        EXPECT_EQ(tags.back(), timeTagText(length)) << rows << " rows";
    }
}

}  // namespace
