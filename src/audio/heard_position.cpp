#include "audio/heard_position.h"

#include <algorithm>

namespace {
// Far beyond any latency; keeps the frame arithmetic inside 64 bits.
constexpr int64_t kMaxElapsedNs = 10'000'000'000;
}  // namespace

void HeardPosition::restartAt(int64_t frame) {
    restartFrame_ = frame;
    handedEnd_ = frame;
    handedSinceRestart_ = false;
    lastAnswer_ = frame;
}

void HeardPosition::handed(int64_t endFrame, int64_t nowNs) noexcept {
    handedEnd_ = endFrame;
    handedAtNs_ = nowNs;
    handedSinceRestart_ = true;
}

int64_t HeardPosition::heardFrame(int64_t nowNs) {
    if (!handedSinceRestart_) return lastAnswer_;
    // The time since the callback counts up to the latency only: a late callback means the
    // device waits, so the estimate must not run past the frames it has.
    const int64_t elapsedNs = std::clamp<int64_t>(nowNs - handedAtNs_, 0, kMaxElapsedNs);
    const int64_t elapsedFrames = std::min(latencyFrames_, elapsedNs * sampleRate_ / 1'000'000'000);
    const int64_t estimate = handedEnd_ - latencyFrames_ + elapsedFrames;
    lastAnswer_ = std::max({estimate, restartFrame_, lastAnswer_});
    return lastAnswer_;
}
