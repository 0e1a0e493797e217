#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace core {

// Fewer kept presses than this say too little about a reaction time to keep it.
inline constexpr int kMinimumKeptPresses = 5;

// How late a user presses after hearing a click.
struct ReactionTime {
    int32_t medianMs = 0;  // negative when the user pressed ahead of the clicks
    // The median absolute deviation of the kept lags from their median: how steady the user
    // was, and unlike a standard deviation not pulled by one stray press.
    int32_t spreadMs = 0;
    int keptPresses = 0;
    bool operator==(const ReactionTime&) const = default;
};

// Pairs each press with its nearest click (the earlier one when it is just between two) and
// measures the lags. A press further than half a beat (half the shortest gap between clicks)
// from every click belongs to none and is left out. No result with fewer than two clicks, or
// fewer than kMinimumKeptPresses kept presses. Times are ms of song time, in any order.
std::optional<ReactionTime> measureReactionTime(std::vector<int32_t> clickTimesMs,
                                                const std::vector<int32_t>& pressTimesMs);

// What is taken off the stamps: pressing ahead of the beat is no reason to stamp later, and a
// value from a hand-edited setting cannot make every stamp 0.
int32_t appliedReactionTime(int64_t reactionMs);
inline constexpr int32_t kLongestReactionTimeMs = 1000;

}  // namespace core
