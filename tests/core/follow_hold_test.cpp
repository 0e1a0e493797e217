// How long a move of the user keeps follow-along from scrolling the lyrics.
#include "core/timing/follow_hold.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>

#include "session_rig.h"

namespace {

struct HoldCase {
    const char* name;
    std::optional<int64_t> movedAtMs;  // none: the user never moved
    int64_t nowMs;
    bool holds;
};

// The hold covers 0 to 2999 ms after the move and is over at exactly 3000. A clock that went back
// gives -1000, which is still below 3000, so it holds.
const HoldCase kHoldCases[] = {
    {"never_moved", std::nullopt, 0, false},
    {"just_moved", 10000, 10000, true},
    {"a_moment_before_three_seconds", 10000, 12999, true},
    {"three_seconds_after", 10000, 13000, false},
    {"long_after", 10000, 600000, false},
    {"a_clock_that_went_back", 10000, 9000, true},
};

class FollowHoldTest : public testing::TestWithParam<HoldCase> {};

TEST_P(FollowHoldTest, holds_for_three_seconds_after_the_users_move) {
    const HoldCase& c = GetParam();
    core::FollowHold hold;
    // Without a move the hold is asked in its initial state, which must not count as a move at
    // time 0.
    if (c.movedAtMs) hold.userMoved(*c.movedAtMs);
    EXPECT_EQ(hold.holds(c.nowMs), c.holds);
}

INSTANTIATE_TEST_SUITE_P(Cases, FollowHoldTest, testing::ValuesIn(kHoldCases), caseName<HoldCase>);

// The first move alone would end at 4000; the second moves the end to 6500, so 6000 still holds.
TEST(FollowHold, a_later_move_starts_the_hold_again) {
    core::FollowHold hold;
    hold.userMoved(1000);
    hold.userMoved(3500);
    EXPECT_TRUE(hold.holds(6000));
    EXPECT_FALSE(hold.holds(6500));
}

}  // namespace
