/*
 * Keeps the visible stretch of the song as a start and a span, and derives pixel positions from
 * them. User moves go through hold_, which makes follow wait; every later change of the start is
 * clamped by placeStart.
 */
#include "core/waveform/waveform_view.h"

#include <algorithm>
#include <cmath>

namespace core {

void WaveformView::setSong(double lengthMs) {
    lengthMs_ = std::max(0.0, lengthMs);
    spanMs_ = wholeSpanMs();
    startMs_ = 0;
}

void WaveformView::setWidth(int pixels) {
    // At least 1, because msPerPixel divides by it.
    width_ = std::max(1, pixels);
}

double WaveformView::wholeSpanMs() const {
    // A song shorter than the closest zoom still fills the strip at that zoom.
    return std::max(lengthMs_, kClosestSpanMs);
}

double WaveformView::closestSpanMs() const {
    return kClosestSpanMs;
}

void WaveformView::placeStart(double startMs) {
    // When the span exceeds the song, the inner max keeps the upper bound at 0, as clamp needs.
    startMs_ = std::clamp(startMs, 0.0, std::max(0.0, lengthMs_ - spanMs_));
}

void WaveformView::zoom(double notches, double anchorX, int64_t nowMs) {
    hold_.userMoved(nowMs);
    // Must be read before the span changes. With 10000 ms over 1000 pixels from 0, pixel 500 is
    // 5000 ms; one notch gives 8000 ms, and the start becomes 5000 - 500 * 8 = 1000.
    const double anchorMs = msAt(anchorX);
    spanMs_ = std::clamp(spanMs_ / std::pow(kZoomStep, notches), closestSpanMs(), wholeSpanMs());
    placeStart(anchorMs - anchorX * msPerPixel());
}

void WaveformView::scroll(double pixels, int64_t nowMs) {
    hold_.userMoved(nowMs);
    placeStart(startMs_ + pixels * msPerPixel());
}

bool WaveformView::follow(double positionMs, int64_t nowMs) {
    if (showsWholeSong() || hold_.holds(nowMs)) return false;
    if (positionMs >= startMs_ && positionMs < startMs_ + spanMs_ * kPageTurnAt) return false;
    const double before = startMs_;
    placeStart(positionMs - spanMs_ * kPageStartAt);
    // Near the song's end the clamp may leave the start where it was, so nothing needs drawing
    // again.
    return startMs_ != before;
}

std::pair<std::size_t, std::size_t> WaveformView::columnsAt(const SongPeaks& peaks, int x) const {
    const double msPerColumn = peaks.msPerColumn();
    const double from = std::max(0.0, msAt(x)) / msPerColumn;
    const double to = std::max(0.0, msAt(x + 1)) / msPerColumn;
    const auto first = static_cast<std::size_t>(std::floor(from));
    // Zoomed in, a pixel can lie inside one column: 0.6 to 0.8 gives [0, 1).
    const auto last = std::max(first + 1, static_cast<std::size_t>(std::ceil(to)));
    return {first, last};
}

PeakPair WaveformView::peakAt(const SongPeaks& peaks, int x) const {
    const auto [first, last] = columnsAt(peaks, x);
    return peaks.span(first, last);
}

int32_t snappedTagMs(double ms, TagPrecision precision) {
    const double step = precision == TagPrecision::Milliseconds ? 1 : 10;
    // For hundredths, 12346 becomes 12350.
    return static_cast<int32_t>(std::max(0.0, std::round(ms / step) * step));
}

}  // namespace core
