#include "audio/server_heard_position.h"

#include <algorithm>
#include <cstdlib>

namespace {
// Far beyond any latency; keeps the frame arithmetic inside 64 bits.
constexpr int64_t kMaxElapsedNs = 10'000'000'000;
// Reports older than this are let go: a device's clock drifts from the steady clock.
constexpr int64_t kReportWindowNs = 2'000'000'000;
// How many reports must agree before one that says less is believed.
constexpr std::size_t kOutvoted = 2;
// The same report, read again: its time is worked out from a wall clock each time.
constexpr int64_t kSameReportNs = 1'000'000;
}  // namespace

void ServerHeardPosition::restartAt(int64_t frame) {
    restartFrame_ = frame;
    handedEnd_ = frame;
    handedSinceRestart_ = false;
    stoppedAtNs_.reset();
    lastAnswer_ = frame;
    forgetReports();
}

void ServerHeardPosition::handed(int64_t frames) noexcept {
    handedEnd_ += frames;
    if (frames > 0) handedSinceRestart_ = true;
}

void ServerHeardPosition::stopped(int64_t nowNs) noexcept {
    // The first stop counts: a cork after an underrun does not make the sink's audio later.
    if (stoppedAtNs_ && !reportSinceStop_) return;
    stoppedAtNs_ = nowNs;
    reportSinceStop_ = false;
    forgetReports();
}

void ServerHeardPosition::resumed() noexcept {
    stoppedAtNs_.reset();
    forgetReports();
}

void ServerHeardPosition::reportArrived() noexcept {
    if (stoppedAtNs_) reportSinceStop_ = true;
}

int64_t ServerHeardPosition::framesIn(int64_t ns) const {
    return std::clamp<int64_t>(ns, 0, kMaxElapsedNs) * sampleRate_ / 1'000'000'000;
}

int64_t ServerHeardPosition::lowestOfRecent(int64_t frame, int64_t atNs, int64_t nowNs) {
    const std::size_t newest = (reportNext_ + reports_.size() - 1) % reports_.size();
    const bool same = reportCount_ > 0 && reports_[newest].frame == frame &&
                      std::abs(reports_[newest].atNs - atNs) < kSameReportNs;
    if (!same) {
        reports_[reportNext_] = {frame, atNs};
        reportNext_ = (reportNext_ + 1) % reports_.size();
        reportCount_ = std::min(reportCount_ + 1, reports_.size());
    }
    // Not the lowest but the second lowest: a report the server put together before it had
    // counted a cycle just begun is behind by that cycle's lateness, and would hold the position
    // back for as long as it is kept.
    std::array<int64_t, kReportSlots> heard{};  // this report is the newest kept
    std::size_t count = 0;
    for (std::size_t i = 0; i < reportCount_; ++i) {
        const HeardAt& report = reports_[(reportNext_ + reports_.size() - 1 - i) % reports_.size()];
        if (nowNs - report.atNs > kReportWindowNs) break;
        heard[count++] = report.frame + framesIn(nowNs - report.atNs);
    }
    const std::size_t pick = std::min<std::size_t>(kOutvoted, count) - 1;
    std::nth_element(heard.begin(), heard.begin() + static_cast<std::ptrdiff_t>(pick),
                     heard.begin() + static_cast<std::ptrdiff_t>(count));
    return heard[pick];
}

int64_t ServerHeardPosition::heardFrame(std::optional<ServerTimingReport> report, int64_t nowNs) {
    if (!handedSinceRestart_ || !report) return lastAnswer_;
    // The song frame the server had taken into the sink when the report was current.
    const int64_t takenAtReport = handedEnd_ - std::max<int64_t>(report->queuedFrames, 0);
    const int64_t sink = std::max<int64_t>(report->sinkFrames, 0);
    const int64_t reportNs = nowNs - report->ageNs;
    if (report->playing && stoppedAtNs_ && reportSinceStop_) stoppedAtNs_.reset();
    int64_t estimate = 0;
    if (report->playing) {
        // The sink plays at the clock's rate; it cannot play what it has not taken, and after a
        // stop it took nothing more.
        estimate = blocksPerCycle_ && !stoppedAtNs_
                       ? lowestOfRecent(takenAtReport - sink, reportNs, nowNs)
                       : takenAtReport - sink + framesIn(nowNs - reportNs);
        if (stoppedAtNs_)
            estimate = std::min(estimate, takenAtReport + framesIn(*stoppedAtNs_ - reportNs));
    } else {
        // Not taking audio: what the sink holds is heard until it is played out, from the stop
        // where it is known, otherwise from the report.
        const int64_t drainFromNs = stoppedAtNs_ ? std::min(*stoppedAtNs_, reportNs) : reportNs;
        estimate = takenAtReport - sink + std::min(sink, framesIn(nowNs - drainFromNs));
    }
    estimate = std::min(estimate, handedEnd_);
    lastAnswer_ = std::max({estimate, restartFrame_, lastAnswer_});
    return lastAnswer_;
}
