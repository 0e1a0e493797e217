#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>

#include "core/timing/follow_hold.h"
#include "core/timing/time_text.h"
#include "core/waveform/song_peaks.h"

namespace core {

// What stretch of the song the waveform strip shows across its width, and how its pixels map to
// song time. It zooms from the whole song down to kClosestSpanMs, follows the play cursor a page
// at a time (so the picture is drawn again only when a page turns), and leaves the view alone
// for FollowHold::kHoldMs after the user scrolled or zoomed it. Times in song milliseconds;
// pixels count from the strip's left edge.
class WaveformView {
public:
    static constexpr double kClosestSpanMs = 2000;
    // One notch of the wheel zooms by this factor.
    static constexpr double kZoomStep = 1.25;
    // Following, the cursor turns the page here, and starts the new page here.
    static constexpr double kPageTurnAt = 0.95;
    static constexpr double kPageStartAt = 0.1;

    // A new song shows whole.
    void setSong(double lengthMs);
    void setWidth(int pixels);

    double lengthMs() const { return lengthMs_; }
    int width() const { return width_; }
    double startMs() const { return startMs_; }
    double spanMs() const { return spanMs_; }
    bool showsWholeSong() const { return spanMs_ >= wholeSpanMs(); }
    bool closestZoom() const { return spanMs_ <= closestSpanMs(); }

    double msAt(double x) const { return startMs_ + x * msPerPixel(); }
    double xOf(double ms) const { return (ms - startMs_) / msPerPixel(); }
    double msPerPixel() const { return spanMs_ / width_; }

    // The user's zoom by wheel notches (positive: closer), keeping the time under `anchorX`
    // where it is; and the user's scroll by `pixels` (positive: later). Both hold the view.
    void zoom(double notches, double anchorX, int64_t nowMs);
    void scroll(double pixels, int64_t nowMs);
    // Turns the page when the cursor left it or reaches its right part, unless the user moved
    // the view lately. True when the view moved.
    bool follow(double positionMs, int64_t nowMs);

    // The peak columns under pixel `x`, [first, last): every column that the pixel's stretch of
    // time touches, at least one.
    std::pair<std::size_t, std::size_t> columnsAt(const SongPeaks& peaks, int x) const;
    PeakPair peakAt(const SongPeaks& peaks, int x) const;

private:
    double wholeSpanMs() const;
    double closestSpanMs() const;
    // Keeps the shown stretch within the song.
    void placeStart(double startMs);

    double lengthMs_ = 0;
    int width_ = 1;
    double startMs_ = 0;
    double spanMs_ = kClosestSpanMs;
    FollowHold hold_;
};

// Where a dragged tag lands: the time rounded to the tag precision's step, 10 ms for
// hundredths and 1 ms for milliseconds, and never below zero.
int32_t snappedTagMs(double ms, TagPrecision precision);

}  // namespace core
