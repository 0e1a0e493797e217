#include "core/timing/reaction_time.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace core {

namespace {

// The median of the values, the middle two averaged; `values` is not empty.
double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    if (values.size() % 2 == 1) return values[middle];
    return (values[middle - 1] + values[middle]) / 2;
}

int32_t roundedMs(double ms) {
    return static_cast<int32_t>(std::lround(ms));
}

}  // namespace

std::optional<ReactionTime> measureReactionTime(std::vector<int32_t> clickTimesMs,
                                                const std::vector<int32_t>& pressTimesMs) {
    if (clickTimesMs.size() < 2) return std::nullopt;
    std::sort(clickTimesMs.begin(), clickTimesMs.end());
    int64_t beat = std::numeric_limits<int64_t>::max();
    for (std::size_t i = 1; i < clickTimesMs.size(); ++i)
        beat = std::min<int64_t>(beat, int64_t{clickTimesMs[i]} - clickTimesMs[i - 1]);
    if (beat <= 0) return std::nullopt;  // two clicks at one time: no tempo to pair by

    std::vector<double> lags;
    for (const int32_t press : pressTimesMs) {
        // The first click after the press and the one before it are the candidates.
        const auto next = std::upper_bound(clickTimesMs.begin(), clickTimesMs.end(), press);
        int64_t lag = std::numeric_limits<int64_t>::max();
        if (next != clickTimesMs.begin()) lag = int64_t{press} - *std::prev(next);
        if (next != clickTimesMs.end() && int64_t{*next} - press < lag)
            lag = int64_t{press} - *next;
        // Twice the distance against the beat: no rounding of an odd beat's half.
        if (2 * std::llabs(lag) > beat) continue;
        lags.push_back(static_cast<double>(lag));
    }
    if (static_cast<int>(lags.size()) < kMinimumKeptPresses) return std::nullopt;

    const double middle = median(lags);
    std::vector<double> deviations;
    for (const double lag : lags) deviations.push_back(std::abs(lag - middle));
    return ReactionTime{roundedMs(middle), roundedMs(median(deviations)),
                        static_cast<int>(lags.size())};
}

int32_t appliedReactionTime(int64_t reactionMs) {
    return static_cast<int32_t>(std::clamp<int64_t>(reactionMs, 0, kLongestReactionTimeMs));
}

}  // namespace core
