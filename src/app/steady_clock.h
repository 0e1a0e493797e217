#pragma once

#include <chrono>
#include <cstdint>

// Milliseconds on the monotonic clock: the window's holds and timers count on it, and tests put
// a clock of their own in its place.
inline int64_t steadyClockMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}
