#pragma once

#include <cstdint>
#include <optional>

namespace core {

// When unsaved lyrics are written to their recovery file: a fixed delay after the first change
// not yet written. A burst of typing costs one write, and changes that go on without a pause
// are still written every few seconds, so a crash loses at most the last delay's changes. Times
// are milliseconds on any steady clock the caller reads.
class RecoverySchedule {
public:
    static constexpr int64_t kDelayMs = 3000;

    void changed(int64_t nowMs) {
        if (!firstUnwrittenMs_) firstUnwrittenMs_ = nowMs;
    }
    // When the next write is due; nothing when every change is written.
    std::optional<int64_t> dueAtMs() const {
        if (!firstUnwrittenMs_) return std::nullopt;
        return *firstUnwrittenMs_ + kDelayMs;
    }
    bool isDue(int64_t nowMs) const {
        const auto due = dueAtMs();
        return due && nowMs >= *due;
    }
    // Everything changed so far is in the file (or needs none).
    void written() { firstUnwrittenMs_.reset(); }

private:
    std::optional<int64_t> firstUnwrittenMs_;
};

}  // namespace core
