#pragma once

#include <cstdint>
#include <optional>

namespace core {

// Follow-along keeps its row in view, except for a while after the user moved the current cell
// or scrolled the lyrics: the view is the user's then, and pulling it back would lose their
// place. Times are milliseconds of a monotonic clock.
class FollowHold {
public:
    static constexpr int64_t kHoldMs = 3000;

    void userMoved(int64_t nowMs) { lastUserMoveMs_ = nowMs; }
    // The user moved less than kHoldMs ago. A clock that went back (it never should) holds too,
    // rather than pulling the view away.
    bool holds(int64_t nowMs) const {
        return lastUserMoveMs_ && nowMs - *lastUserMoveMs_ < kHoldMs;
    }

private:
    std::optional<int64_t> lastUserMoveMs_;
};

}  // namespace core
