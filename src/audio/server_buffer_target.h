#pragma once

#include <algorithm>
#include <cstdint>

// How much audio the sound server holds for the stream, its own latency included. It starts
// short, and each underrun (the machine was too busy to keep it fed) doubles it, up to a limit.
// The position does not depend on it (the server reports what is still to be heard), and a seek
// or a change of speed flushes it, so a longer one costs only memory.
namespace server_buffer {

constexpr int64_t kStartUsec = 150'000;
constexpr int64_t kLongestUsec = 500'000;

constexpr int64_t grownAfterUnderrun(int64_t usec) {
    return std::clamp<int64_t>(usec * 2, kStartUsec, kLongestUsec);
}

}  // namespace server_buffer
