/*
 * Puts key presses and recorded clicks on one steady-clock time line. A Waiter runs the window's
 * events and collects readings of the recorder's clock; their median offset lets findHeardClicks
 * turn sample numbers into steady times, and songTimeHeardAt interpolates between those clicks.
 * The waiting has to come before findHeardClicks, which finishes the recorder and with it the
 * clock.
 */
#include "audio/heard_time/stamp_heard.h"

#include <QCoreApplication>
#include <QTest>
#include <QWidget>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <stdexcept>
#include <thread>

#include "audio/heard_time/click_track.h"

int64_t steadyNowUs() {
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// The key is handled before keyClick returns, so the two readings enclose the handler. From 1000
// to 1600 us gives atUs 1300 and tookUs 600: the true moment is at most 300 us away.
Press pressSpace(QWidget* grid, int row) {
    const int64_t before = steadyNowUs();
    QTest::keyClick(grid, Qt::Key_Space);
    const int64_t after = steadyNowUs();
    return {(before + after) / 2, after - before, row};
}

// Waits at least `ms`, and may overrun by the last step.
void Waiter::waitMs(int ms) {
    const int64_t end = steadyNowUs() + int64_t{ms} * 1000;
    while (steadyNowUs() < end) step(2);
}

void Waiter::step(int sleepMs) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
    const int64_t before = steadyNowUs();
    const auto streamUs = recorder_.streamTimeUs();
    const int64_t after = steadyNowUs();
    // The midpoint is wrong by at most half the time the reading took, so below 250 us here. A
    // stream time of 2,000,000 read between 5,000,100 and 5,000,300 gives the offset -3,000,200.
    if (streamUs && after - before < 500) offsets_.push_back(*streamUs - (before + after) / 2);
    std::this_thread::sleep_for(std::chrono::milliseconds(sleepMs));
}

int64_t Waiter::recordingOffsetUs() {
    if (offsets_.empty()) throw std::runtime_error("the recorder never told its timing");
    // The median ignores stray readings. This reorders offsets_, whose order nothing uses; an even
    // count takes the upper middle one.
    std::nth_element(offsets_.begin(), offsets_.begin() + offsets_.size() / 2, offsets_.end());
    return offsets_[offsets_.size() / 2];
}

HeardClicks findHeardClicks(MonitorRecorder& recorder, int64_t offsetUs, const ClickTrack& track,
                            int sinkRate, double speed) {
    // finish() comes first because it stops the read callback, after which the arrivals no longer
    // change.
    const std::vector<float> recording = recorder.finish();
    const std::vector<MonitorRecorder::Arrival>& arrivals = recorder.arrivals();
    HeardClicks heard;
    std::vector<double> heardToReceivedMs;
    // Played slower, the chords that number the clicks last longer.
    const auto constantSpeed = [](const void* context, int64_t) {
        return *static_cast<const double*>(context);
    };
    for (const HeardClick& click : findClicks(recording, sinkRate, constantSpeed, &speed)) {
        // A number outside the track has no entry in clickFrames to look up.
        if (click.number < 0 || click.number >= static_cast<int>(track.clickFrames.size()))
            continue;
        heard.clicks.push_back(
            {click.onset * 1'000'000 / sinkRate - offsetUs,
             static_cast<double>(track.clickFrames[static_cast<std::size_t>(click.number)]) *
                 1000.0 / track.sampleRate});
        // The first total above the onset is the batch that held it: for onset 220 and totals 220
        // and 440, the second.
        const auto received =
            std::upper_bound(arrivals.begin(), arrivals.end(), click.onset,
                             [](int64_t onset, const MonitorRecorder::Arrival& a) {
                                 return onset < a.samplesSoFar;
                             });
        if (received != arrivals.end())
            heardToReceivedMs.push_back(
                static_cast<double>(received->steadyUs - heard.clicks.back().heardUs) / 1000);
    }
    if (!heardToReceivedMs.empty()) {
        std::sort(heardToReceivedMs.begin(), heardToReceivedMs.end());
        heard.heardToReceivedMinMs = heardToReceivedMs.front();
        heard.heardToReceivedMedianMs = heardToReceivedMs[heardToReceivedMs.size() / 2];
    }
    return heard;
}

// Needs `clicks` in the order heard, with one on each side of `atUs`. At half speed, 40,000 us
// after the click at 50 ms gives 50 + 40 * 0.5 = 70 ms.
std::optional<double> songTimeHeardAt(const std::vector<HeardSongTime>& clicks, int64_t atUs,
                                      double speed) {
    const auto next = std::upper_bound(
        clicks.begin(), clicks.end(), atUs,
        [](int64_t time, const HeardSongTime& click) { return time < click.heardUs; });
    if (next == clicks.begin() || next == clicks.end()) return std::nullopt;
    const HeardSongTime& before = *(next - 1);
    const double spacingUs = static_cast<double>(next->heardUs - before.heardUs);
    const double songStepMs = next->songMs - before.songMs;
    const double expectedUs = songStepMs * 1000 / speed;
    // A stretcher moves an onset by a millisecond or two.
    const double toleranceUs = speed == 1.0 ? 1000 : 3000;
    // A song step of 200 ms means a click is missing between the two, and zero or less means a
    // repeat; the half millisecond leaves room for rounding. At half speed a 100 ms step must take
    // 200,000 us, give or take 3000.
    if (songStepMs <= 0 || songStepMs > 100.5 || std::abs(spacingUs - expectedUs) > toleranceUs)
        return std::nullopt;
    return before.songMs + static_cast<double>(atUs - before.heardUs) / 1000 * speed;
}
