// The reaction time from presses on a click track: each press belongs to its nearest click,
// stray presses are left out, and the median lag with its spread is the result.
#include "core/timing/reaction_time.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "session_rig.h"

using core::ReactionTime;

namespace {

// Clicks every 600 ms from 1 s on, as the calibration plays them.
std::vector<int32_t> evenClicks(int count) {
    std::vector<int32_t> clicks;
    for (int n = 0; n < count; ++n) clicks.push_back(1000 + 600 * n);
    return clicks;
}

// Presses `lags[n]` after click n.
std::vector<int32_t> pressesAfter(const std::vector<int32_t>& lags) {
    std::vector<int32_t> presses;
    for (std::size_t n = 0; n < lags.size(); ++n)
        presses.push_back(1000 + 600 * static_cast<int32_t>(n) + lags[n]);
    return presses;
}

struct MeasureCase {
    const char* name;
    std::vector<int32_t> presses;
    std::optional<ReactionTime> result;
};

const MeasureCase kMeasureCases[] = {
    {"steady_lag", pressesAfter({180, 180, 180, 180, 180}), ReactionTime{180, 0, 5}},
    {"median_not_mean", pressesAfter({150, 160, 170, 180, 290}), ReactionTime{170, 10, 5}},
    {"even_count_averages_the_middle_two", pressesAfter({100, 110, 120, 130, 140, 151}),
     ReactionTime{125, 15, 6}},
    {"pressing_ahead_is_negative", pressesAfter({-40, -30, -20, -30, -30}),
     ReactionTime{-30, 0, 5}},
    // A press is counted against the click nearest to it, also when that is the next one.
    {"late_press_belongs_to_the_next_click",
     {1000 + 250, 1600 + 250, 2200 + 250, 2800 + 250, 3400 + 350},
     ReactionTime{250, 0, 5}},
    // Exactly half a beat from two clicks: after the earlier one, still kept.
    {"half_a_beat_is_kept", pressesAfter({300, 300, 300, 300, 300}), ReactionTime{300, 0, 5}},
    // Before the lead-in ends and after the track, further than half a beat from any click.
    {"presses_far_from_every_click_are_ignored",
     {100, 699, 1180, 1780, 2380, 2980, 3580, 12400 + 301, 20000},
     ReactionTime{180, 0, 5}},
    {"too_few_kept", {100, 1180, 1780, 2380, 2980, 20000}, std::nullopt},
    {"no_presses", {}, std::nullopt},
    {"order_of_presses_does_not_matter", {2980, 1180, 3580, 2380, 1780}, ReactionTime{180, 0, 5}},
};

class MeasureTable : public testing::TestWithParam<MeasureCase> {};

TEST_P(MeasureTable, median_lag_of_the_presses_near_a_click) {
    const MeasureCase& c = GetParam();
    const std::optional<ReactionTime> result = core::measureReactionTime(evenClicks(20), c.presses);
    ASSERT_EQ(result.has_value(), c.result.has_value());
    if (result) {
        EXPECT_EQ(result->medianMs, c.result->medianMs);
        EXPECT_EQ(result->spreadMs, c.result->spreadMs);
        EXPECT_EQ(result->keptPresses, c.result->keptPresses);
    }
}

INSTANTIATE_TEST_SUITE_P(ReactionTime, MeasureTable, testing::ValuesIn(kMeasureCases),
                         caseName<MeasureCase>);

TEST(ReactionTime, needs_a_beat_to_pair_presses_with) {
    const std::vector<int32_t> presses = pressesAfter({180, 180, 180, 180, 180});
    EXPECT_EQ(core::measureReactionTime({1000}, presses), std::nullopt);
    EXPECT_EQ(core::measureReactionTime({1000, 1000}, presses), std::nullopt);
    // Clicks given out of order still have their beat.
    EXPECT_EQ(core::measureReactionTime({3400, 1000, 2200, 1600, 2800}, presses),
              (ReactionTime{180, 0, 5}));
}

TEST(ReactionTime, applied_value_is_never_negative_nor_absurd) {
    const std::pair<int64_t, int32_t> cases[] = {{-30, 0},       {0, 0},           {1, 1},
                                                 {180, 180},     {1000, 1000},     {1001, 1000},
                                                 {INT64_MIN, 0}, {INT64_MAX, 1000}};
    for (const auto& [measured, applied] : cases)
        EXPECT_EQ(core::appliedReactionTime(measured), applied) << measured;
}

}  // namespace
