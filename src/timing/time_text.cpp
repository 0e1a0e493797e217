/*
 * Formats times in milliseconds as text for display and for LRC tags. Negative times count as 0,
 * and minutes run on past 59, as there is no hours field.
 */
#include "timing/time_text.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>

std::string currentTimeText(int32_t positionMs) {
    const int64_t p = std::max<int64_t>(positionMs, 0);
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%02" PRId64 ":%02" PRId64 ".%03" PRId64, p / 60000,
                  p / 1000 % 60, p % 1000);
    return buffer;
}

std::string lengthLabelText(int32_t lengthMs) {
    const int64_t length = std::max<int64_t>(lengthMs, 0);
    int64_t seconds = length / 1000;
    const int64_t rest = length % 1000;
    // Rounds to the nearest second, a half to the even one: 1500 and 2500 both give 00:02.
    if (rest > 500 || (rest == 500 && seconds % 2 == 1)) ++seconds;
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%02" PRId64 ":%02" PRId64, seconds / 60, seconds % 60);
    return buffer;
}

std::string timeTagText(int64_t timeMs) {
    const int64_t t = std::max<int64_t>(timeMs, 0);
    char buffer[48];
    // Hundredths are cut, not rounded: 1239 gives [00:01.23].
    std::snprintf(buffer, sizeof buffer, "[%02" PRId64 ":%02" PRId64 ".%02" PRId64 "]", t / 60000,
                  t / 1000 % 60, t % 1000 / 10);
    return buffer;
}

std::string stampText(std::string_view currentTime) {
    // Built by appending: GCC 12 at -O3 warns falsely (-Wrestrict) on "[" + std::string.
    std::string stamp(1, '[');
    // Eight bytes drop the last digit of the milliseconds: 01:01.109 becomes [01:01.10].
    stamp.append(currentTime.substr(0, 8));
    stamp.push_back(']');
    return stamp;
}
