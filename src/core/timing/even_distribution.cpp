#include "core/timing/even_distribution.h"

#include <cmath>

#include "core/timing/time_text.h"

namespace core {

namespace {

// Rounds to the nearest whole number, an exact half to the even one, whatever the floating-point
// environment's rounding mode is.
double roundHalfToEven(double value) {
    const double below = std::floor(value);
    const double fraction = value - below;  // exact for the magnitudes of song times
    if (fraction > 0.5) return below + 1;
    if (fraction < 0.5) return below;
    return std::fmod(below, 2.0) == 0 ? below : below + 1;
}

}  // namespace

std::vector<std::string> evenTimeTags(int32_t lengthMs, int rowCount, TagPrecision precision) {
    std::vector<std::string> tags;
    if (rowCount < 1) return tags;
    const int32_t length = lengthMs < 0 ? 0 : lengthMs;
    const double step = static_cast<double>(length) / static_cast<double>(rowCount);
    tags.reserve(static_cast<std::size_t>(rowCount));
    double sum = 0;
    for (int row = 1; row <= rowCount; ++row) {
        sum += step;
        const auto ms = static_cast<int64_t>(roundHalfToEven(sum));
        tags.push_back(precision == TagPrecision::Milliseconds ? stampTagText(ms, precision)
                                                               : timeTagText(ms));
    }
    return tags;
}

}  // namespace core
