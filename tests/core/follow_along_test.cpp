// The row that the follow-along highlights: the one whose first tag has come last.
#include "core/timing/follow_along.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <random>
#include <vector>

#include "core/timing/time_text.h"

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

std::optional<int> followAlongRow(const std::vector<LyricRow>& lines, int32_t positionMs) {
    core::FollowAlongIndex index;
    index.rebuild(lines);
    return index.rowAt(positionMs);
}

TEST_P(FollowAlong, finds_the_row_whose_time_has_come_last) {
    EXPECT_EQ(followAlongRow(kLines, GetParam().positionMs), GetParam().row);
}

INSTANTIATE_TEST_SUITE_P(Grid, FollowAlong, testing::ValuesIn(kFollowCases), caseName<FollowCase>);

TEST(FollowAlongWithoutTags, finds_no_row) {
    EXPECT_EQ(followAlongRow({}, 10000), std::nullopt);
    const std::vector<LyricRow> untimed = {{"", "", "", "", "words"}, {"[ti:x]", "", "", "", ""}};
    EXPECT_EQ(followAlongRow(untimed, 10000), std::nullopt);
}

// The rule read off every line, as the clock once did at each tick.
std::optional<int> rowByReadingEveryLine(const std::vector<LyricRow>& lines, int32_t positionMs) {
    std::optional<int> reached;
    int32_t reachedMs = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::optional<int32_t> time = core::firstTagMs(lines[i]);
        if (!time || *time > positionMs || (reached && *time < reachedMs)) continue;
        reached = static_cast<int>(i) + 1;
        reachedMs = *time;
    }
    return reached;
}

// Documents with many rows of equal times, untimed rows and rows out of order: the index
// answers as reading every line would, at every position around every tag.
TEST(FollowAlongIndexSearch, answers_as_reading_every_line) {
    std::mt19937 random(30);
    for (int document = 0; document < 20; ++document) {
        std::vector<LyricRow> lines(static_cast<std::size_t>(random() % 60));
        for (LyricRow& row : lines) {
            const int32_t ms = static_cast<int32_t>(random() % 40) * 500;
            const auto cell = static_cast<std::size_t>(random() % 5);  // 4: untimed
            if (cell < 4) row[cell] = core::timeTagText(ms);
            if (random() % 4 == 0) row[0] = "typed";
        }
        core::FollowAlongIndex index;
        index.rebuild(lines);
        for (int32_t ms = -1; ms <= 20500; ms += 250) {
            ASSERT_EQ(index.rowAt(ms), rowByReadingEveryLine(lines, ms))
                << "document " << document << " at " << ms;
        }
    }
}

}  // namespace
