#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "audio/heard_time/monitor_recorder.h"

class QWidget;
struct ClickTrack;

// What the stamp runs share: the clock of the presses, the window's event loop between them, and
// the song time heard at an instant, read from the recording of the sink's monitor.

int64_t steadyNowUs();

// A press handled slower than this was starved of the processor: when within it the position was
// read is not known closely enough to compare.
inline constexpr int64_t kSlowPressUs = 2000;

struct Press {
    int64_t atUs;    // the steady clock halfway through the press
    int64_t tookUs;  // from sending the key to the handler's return
    int row;         // the grid's current row before the press
};

// Space sent to `grid` now, as the user's key.
Press pressSpace(QWidget* grid, int row);

// Runs the window's event loop while reading the recorder's clock against the steady clock, as
// the user's desktop would run it between presses.
class Waiter {
public:
    explicit Waiter(MonitorRecorder& recorder) : recorder_(recorder) {}

    void waitMs(int ms);
    // Until `reached()` says so, looking every millisecond or so.
    template <typename Reached>
    void waitUntil(Reached reached) {
        while (!reached()) step(1);
    }

    // Both clocks count the same monotonic time: the median of many readings is exact to a few
    // microseconds.
    int64_t recordingOffsetUs();

private:
    void step(int sleepMs);

    MonitorRecorder& recorder_;
    std::vector<int64_t> offsets_;
};

struct HeardSongTime {
    int64_t heardUs;  // the steady clock when it was heard
    double songMs;
};

struct HeardClicks {
    std::vector<HeardSongTime> clicks;  // in the order heard
    // How long after the recording's clock says a click was heard its samples reached the
    // recorder (least and median over the clicks).
    double heardToReceivedMinMs = 0, heardToReceivedMedianMs = 0;
};

// The track's clicks found in what `recorder` recorded (it is finished here), timed on the steady
// clock by `offsetUs` (Waiter::recordingOffsetUs).
HeardClicks findHeardClicks(MonitorRecorder& recorder, int64_t offsetUs, const ClickTrack& track,
                            int sinkRate, double speed);

// The song time heard at `atUs`: from the click heard last before it, when the next click follows
// exactly one spacing later (nothing was lost or repeated between them).
std::optional<double> songTimeHeardAt(const std::vector<HeardSongTime>& clicks, int64_t atUs,
                                      double speed);
