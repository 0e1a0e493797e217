/*
 * Converts between millisecond times and their texts: the clock, the length label and the lyric
 * tags. The writers raise negative times to zero and split the rest by division in 64 bits. Of the
 * two tag writers, one cuts to hundredths, and the stamping one rounds first and then reuses it.
 * The readers differ in strictness: the clock's refuses every deviation, while the tag's expects a
 * form already checked.
 */
#include "core/timing/time_text.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <limits>

namespace core {

std::string currentTimeText(int32_t positionMs) {
    const int64_t p = std::max<int64_t>(positionMs, 0);
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%02" PRId64 ":%02" PRId64 ".%03" PRId64, p / 60000,
                  p / 1000 % 60, p % 1000);
    return buffer;
}

std::optional<int32_t> currentTimeMs(std::string_view text) {
    const std::size_t colon = text.find(':');
    // Two minute digits at least; seven at most, which keeps an int32_t from overflowing.
    if (colon == std::string_view::npos || colon < 2 || colon > 7) return std::nullopt;
    // After the colon come exactly the six characters of "ss.zzz". The size is tested first, which
    // keeps text[colon + 3] in range.
    if (text.size() != colon + 7 || text[colon + 3] != '.') return std::nullopt;
    int64_t minutes = 0, seconds = 0, millis = 0;
    // Stops at the first byte that is no digit, so signs and blanks inside a field are refused.
    const auto digits = [&](std::size_t from, std::size_t to, int64_t& value) {
        for (std::size_t i = from; i < to; ++i) {
            if (text[i] < '0' || text[i] > '9') return false;
            value = value * 10 + (text[i] - '0');
        }
        return true;
    };
    if (!digits(0, colon, minutes) || !digits(colon + 1, colon + 3, seconds) ||
        !digits(colon + 4, colon + 7, millis) || seconds > 59)
        return std::nullopt;
    const int64_t ms = minutes * 60000 + seconds * 1000 + millis;
    // Seven minute digits can still exceed the result type, so the 64-bit sum is checked before
    // narrowing. The last text accepted is 35791:23.647.
    if (ms > std::numeric_limits<int32_t>::max()) return std::nullopt;
    return static_cast<int32_t>(ms);
}

std::string lengthLabelText(int32_t lengthMs) {
    const int64_t length = std::max<int64_t>(lengthMs, 0);
    int64_t seconds = length / 1000;
    const int64_t rest = length % 1000;
    // Rounding comes before the split into minutes: 59500 has the odd 59 and an exact half, goes
    // up to 60 and reads 01:00.
    if (rest > 500 || (rest == 500 && seconds % 2 == 1)) ++seconds;
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%02" PRId64 ":%02" PRId64, seconds / 60, seconds % 60);
    return buffer;
}

std::string timeTagText(int64_t timeMs) {
    const int64_t t = std::max<int64_t>(timeMs, 0);
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, "[%02" PRId64 ":%02" PRId64 ".%02" PRId64 "]", t / 60000,
                  t / 1000 % 60, t % 1000 / 10);
    return buffer;
}

int fractionDigitsOf(TagPrecision precision) {
    return precision == TagPrecision::Milliseconds ? 3 : 2;
}

// In hundredths, 1235 becomes 1240 and reads [00:01.24]. The value is then a multiple of ten, so
// the cut in timeTagText loses nothing.
std::string stampTagText(int64_t timeMs, TagPrecision precision) {
    if (precision == TagPrecision::Hundredths) {
        // Rounded, not cut: a cut makes every stamp up to 10 ms early, 5 ms on average.
        return timeTagText((std::max<int64_t>(timeMs, 0) + 5) / 10 * 10);
    }
    const int64_t t = std::max<int64_t>(timeMs, 0);
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, "[%02" PRId64 ":%02" PRId64 ".%03" PRId64 "]", t / 60000,
                  t / 1000 % 60, t % 1000);
    return buffer;
}

int32_t timeTagMs(std::string_view tag) {
    std::size_t at = 1;  // after the "["
    // Three digits at most, as the form has them, so nothing can overflow whatever is passed.
    const auto number = [&](int& digits) {
        int32_t value = 0;
        // A fourth digit stays unread. The largest result, with 999 in every field, is 60939999
        // and fits easily.
        for (digits = 0; digits < 3 && at < tag.size() && tag[at] >= '0' && tag[at] <= '9';
             ++at, ++digits) {
            value = value * 10 + (tag[at] - '0');
        }
        return value;
    };
    int digits = 0;
    const int32_t minutes = number(digits);
    // Skipped without a look, so text in another form yields some number rather than an error.
    ++at;  // ":"
    const int32_t seconds = number(digits);
    int32_t fractionMs = 0;
    if (at < tag.size() && (tag[at] == '.' || tag[at] == ':')) {
        ++at;
        const int32_t fraction = number(digits);
        // `digits` now holds the fraction's own count, which sets its scale: "5" is 500 ms, "05"
        // is 50 ms and "005" is 5 ms.
        fractionMs = digits == 1 ? fraction * 100 : digits == 2 ? fraction * 10 : fraction;
    }
    return minutes * 60000 + seconds * 1000 + fractionMs;
}

}  // namespace core
