// The row that the follow-along highlights: the one whose first tag has come last.
#include "core/timing/follow_along.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "session_rig.h"

using core::LyricRow;

namespace {

// Tag cells as the grid may hold them: stamped, typed, out of order, partly empty.
const std::vector<LyricRow> kLines = {
    {"[00:05.00]", "", "", "", "row 1"},
    {"", "[00:10.00]", "", "", "row 2: first tag cell empty, a later one set"},
    {"", "", "", "", "row 3: no tag"},
    {"[00:10.00]", "", "", "", "row 4: the same time as row 2"},
    {"[00:20.00]", "[00:02.00]", "", "", "row 5: only its first tag counts"},
    {"typed", "[00:15.00]", "", "", "row 6: a cell that is no time tag is passed over"},
    {"[00:12.00]", "", "", "", "row 7: out of time order"},
    {"[0:30]", "", "", "", "row 8: a tag of another width"},
    {"", "", "", "", "[00:40.00] row 9: a tag in the text column is no tag cell"},
};

struct FollowCase {
    const char* name;
    int32_t positionMs;
    std::optional<int> row;
};

const FollowCase kFollowCases[] = {
    {"at_the_start", 0, std::nullopt},
    {"a_later_cell_of_a_row_does_not_count", 3000, std::nullopt},
    {"just_before_the_first_tag", 4999, std::nullopt},
    {"exactly_at_a_tag", 5000, 1},
    {"between_tags", 9999, 1},
    {"same_time_the_last_row_in_the_document", 10000, 4},
    {"a_row_out_of_order_by_its_time", 12000, 7},
    {"first_tag_cell_passed_over", 15000, 6},
    {"just_before_the_next", 19999, 6},
    {"first_tag_of_several", 20000, 5},
    {"tag_of_another_width", 30000, 8},
    {"after_the_last_tag", 600000, 8},
    {"before_the_song", -1, std::nullopt},
};

class FollowAlong : public testing::TestWithParam<FollowCase> {};

TEST_P(FollowAlong, finds_the_row_whose_time_has_come_last) {
    EXPECT_EQ(core::followAlongRow(kLines, GetParam().positionMs), GetParam().row);
}

INSTANTIATE_TEST_SUITE_P(Grid, FollowAlong, testing::ValuesIn(kFollowCases), caseName<FollowCase>);

TEST(FollowAlongWithoutTags, finds_no_row) {
    EXPECT_EQ(core::followAlongRow({}, 10000), std::nullopt);
    const std::vector<LyricRow> untimed = {{"", "", "", "", "words"}, {"[ti:x]", "", "", "", ""}};
    EXPECT_EQ(core::followAlongRow(untimed, 10000), std::nullopt);
}

}  // namespace
