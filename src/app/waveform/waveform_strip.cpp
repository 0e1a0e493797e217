/*
 * Paints a song's peaks and tag markers into a cached pixmap and turns mouse input into signals.
 * Changes to the song, markers, current row, view or drag end in redraw(), which only marks the
 * pixmap stale; the next paint rebuilds it through picture() and lays the cursor on top. The
 * cursor's pixel is cached as well, so resizing and the wheel run setCursor() again once the view
 * has changed. The strip never edits its own markers: a finished drag is announced, and new times
 * arrive through setMarkers().
 */
#include "app/waveform/waveform_strip.h"
#include "app/steady_clock.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

#include "app/document_encoding.h"

namespace {

constexpr int kPeaksWatchMs = 250;
// A wheel notch without Ctrl scrolls this part of the width.
constexpr double kScrollPerNotch = 0.1;
constexpr int kLabelMaxWidth = 160;

const QColor kBackground(28, 34, 44);
const QColor kMiddleLine(60, 70, 86);
const QColor kWave(96, 172, 232);
const QColor kLineMarker(236, 190, 70);
const QColor kWordMarker(130, 210, 140);
const QColor kCurrentMarker(255, 90, 80);
const QColor kCursor(255, 255, 255);

}  // namespace

WaveformStrip::WaveformStrip(QWidget* parent) : QWidget(parent), nowMs_(&steadyClockMs) {
    // Opaque: a cursor's move repaints the strip alone, not the window behind it.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // The grid keeps the focus, so its keys (undo above all) work after a drag.
    setFocusPolicy(Qt::NoFocus);
    setMinimumHeight(40);
    view_.setWidth(width());
    connect(&peaksWatch_, &QTimer::timeout, this, [this] { watchPeaks(); });
}

void WaveformStrip::setSong(std::shared_ptr<const core::SongPeaks> peaks, double lengthMs) {
    peaks_ = std::move(peaks);
    drawnColumns_ = 0;
    view_.setSong(lengthMs);
    view_.setWidth(width());
    drag_.reset();
    peaksWatch_.start(kPeaksWatchMs);
    redraw();
}

// The count is compared even on the tick that stops the timer, so the last columns to arrive are
// still drawn.
void WaveformStrip::watchPeaks() {
    if (!peaks_ || peaks_->complete()) peaksWatch_.stop();
    if (peaks_ && peaks_->publishedCount() != drawnColumns_) redraw();
}

void WaveformStrip::setMarkers(std::vector<core::StripMarker> markers,
                               core::TextEncoding encoding) {
    // An unchanged list returns early and leaves a running drag alone. A changed one must end it,
    // because the drag holds an index into the old list.
    if (markers == markers_ && encoding == encoding_) return;
    markers_ = std::move(markers);
    encoding_ = encoding;
    drag_.reset();
    redraw();
}

void WaveformStrip::setCurrentRow(int row) {
    if (row == currentRow_) return;
    currentRow_ = row;
    redraw();
}

int WaveformStrip::pixelOf(double ms) const {
    // Floor, not truncation: -0.5 becomes -1 and counts as off the strip, where a plain cast would
    // give column 0.
    return int(std::floor(view_.xOf(ms)));
}

void WaveformStrip::setCursor(std::optional<double> ms) {
    cursorMs_ = ms;
    // Following may shift the view, so this comes before the pixel is worked out. Moves within one
    // column, say from 10.2 to 10.9, then repaint nothing.
    if (ms && view_.follow(*ms, nowMs_())) redraw();
    std::optional<int> pixel;
    if (ms && pixelOf(*ms) >= 0 && pixelOf(*ms) < width()) pixel = pixelOf(*ms);
    if (pixel == cursorPixel_) return;
    if (cursorPixel_) update(QRect(*cursorPixel_, 0, 1, height()));
    if (pixel) update(QRect(*pixel, 0, 1, height()));
    cursorPixel_ = pixel;
}

void WaveformStrip::redraw() {
    stale_ = true;
    update();
}

const QPixmap& WaveformStrip::picture() {
    const qreal ratio = devicePixelRatioF();
    const QSize pixels = size() * ratio;
    const std::size_t published = peaks_ ? peaks_->publishedCount() : 0;
    // The size check catches a change of screen scale as well as a resize, and the count lets a
    // paint between two watch ticks pick up new columns.
    if (!stale_ && picture_.size() == pixels && published == drawnColumns_) return picture_;
    stale_ = false;
    drawnColumns_ = published;
    ++picturesDrawn_;
    picture_ = QPixmap(pixels);
    picture_.setDevicePixelRatio(ratio);
    QPainter painter(&picture_);
    drawWaveform(painter);
    drawMarkers(painter);
    return picture_;
}

void WaveformStrip::drawWaveform(QPainter& painter) {
    painter.fillRect(rect(), kBackground);
    const double middle = height() / 2.0;
    painter.fillRect(QRectF(0, std::floor(middle), width(), 1), kMiddleLine);
    if (!peaks_) return;
    const double half = height() / 2.0 - 1;
    // Columns past the song's end keep the plain background.
    const int songEnd = std::min(width(), int(std::ceil(view_.xOf(view_.lengthMs()))));
    for (int x = 0; x < songEnd; ++x) {
        const core::PeakPair peak = view_.peakAt(*peaks_, x);
        // At height 90 the middle is 45 and half is 44, so peaks of 0.5 and -0.5 fill from 23 to
        // 67. Silence gives 45 for both ends, and the minimum of 1 keeps a thin line visible.
        const double top = std::floor(middle - peak.high * half);
        const double bottom = std::ceil(middle - peak.low * half);
        painter.fillRect(QRectF(x, top, 1, std::max(1.0, bottom - top)), kWave);
    }
}

void WaveformStrip::drawMarkers(QPainter& painter) {
    // Times as shown: a dragged marker at the drag's time.
    std::vector<int32_t> times;
    for (const core::StripMarker& marker : markers_) times.push_back(marker.ms);
    if (drag_) times[drag_->marker] = drag_->ms;
    // Line labels run along the top, word labels along the bottom, each up to the next of its
    // kind.
    std::vector<double> lineXs;
    std::vector<double> wordXs;
    // Positions come from the shown times, so labels make room for a marker while it is dragged.
    // Dragging can change the order, hence the sorting.
    for (std::size_t i = 0; i < markers_.size(); ++i)
        (markers_[i].tag.word ? wordXs : lineXs).push_back(view_.xOf(times[i]));
    std::sort(lineXs.begin(), lineXs.end());
    std::sort(wordXs.begin(), wordXs.end());
    QFont small = font();
    small.setPixelSize(11);
    painter.setFont(small);
    const QFontMetrics metrics(small);
    for (std::size_t i = 0; i < markers_.size(); ++i) {
        const core::StripMarker& marker = markers_[i];
        const double exactX = view_.xOf(times[i]);
        const double x = std::floor(exactX);
        // A marker a little left of the strip is still handled, since its label may reach into
        // view.
        if (x < -kLabelMaxWidth || x >= width()) continue;
        const bool word = marker.tag.word.has_value();
        const bool current = marker.tag.row == currentRow_;
        const QColor colour = current ? kCurrentMarker : word ? kWordMarker : kLineMarker;
        const double top = word ? height() * 0.6 : 0;
        painter.fillRect(QRectF(x, top, current && !word ? 2 : 1, height() - top), colour);
        const std::vector<double>& kind = word ? wordXs : lineXs;
        // The search is for a strictly greater position, so markers at the same place don't take
        // each other's room. With x at 100 and the next of its kind at 180, the label gets 80 - 5
        // = 75 pixels.
        const auto next = std::upper_bound(kind.begin(), kind.end(), exactX);
        const int room =
            std::min(kLabelMaxWidth, int((next == kind.end() ? width() : *next) - x) - 5);
        if (room < metrics.averageCharWidth() * 2) continue;
        const QString label =
            metrics.elidedText(decodeText(marker.label, encoding_), Qt::ElideRight, room);
        painter.setPen(colour);
        const int baseline = word ? height() - 3 : metrics.ascent() + 1;
        painter.drawText(QPointF(x + 3, baseline), label);
    }
}

void WaveformStrip::paintEvent(QPaintEvent* event) {
    const QPixmap& shown = picture();
    const QRect area = event->rect() & rect();
    const qreal ratio = devicePixelRatioF();
    QPainter painter(this);
    // The source rectangle is in the pixmap's own pixels: at ratio 2, column 10 is read from 20,
    // two pixels wide.
    painter.drawPixmap(area, shown,
                       QRectF(QPointF(area.topLeft()) * ratio, QSizeF(area.size()) * ratio));
    if (cursorPixel_) painter.fillRect(QRect(*cursorPixel_, 0, 1, height()) & area, kCursor);
}

void WaveformStrip::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    view_.setWidth(width());
    // The width is set first, because the cursor's pixel is worked out from the view and checked
    // against the new width.
    setCursor(cursorMs_);
    redraw();
}

void WaveformStrip::mousePressEvent(QMouseEvent* event) {
    // Before a song's length is known there is nowhere to seek to.
    if (event->button() != Qt::LeftButton || view_.lengthMs() <= 0) return;
    const double x = event->position().x();
    if (const auto hit = core::markerAt(markers_, view_, x, kMarkerReach)) {
        // The drag starts at the marker's own time, so a press released without moving reports no
        // new time. It is set before the signal, so a receiver that changes the markers can still
        // cancel it.
        drag_ = Drag{*hit, markers_[*hit].ms};
        emit markerChosen(markers_[*hit].tag.row);
        return;
    }
    emit seekRequested(int32_t(std::lround(std::clamp(view_.msAt(x), 0.0, view_.lengthMs()))));
}

void WaveformStrip::mouseMoveEvent(QMouseEvent* event) {
    if (!drag_) return;
    // The mouse may leave the strip during a drag; the time stays within the song.
    const double ms = std::clamp(view_.msAt(event->position().x()), 0.0, view_.lengthMs());
    const int32_t snapped = core::snappedTagMs(ms, precision_);
    if (snapped == drag_->ms) return;
    drag_->ms = snapped;
    redraw();
}

void WaveformStrip::mouseReleaseEvent(QMouseEvent* event) {
    if (!drag_ || event->button() != Qt::LeftButton) return;
    // The drag is copied and cleared before the signal goes out, so a receiver that calls back
    // into the strip finds no drag in progress.
    const Drag ended = *drag_;
    drag_.reset();
    redraw();
    const core::StripMarker& marker = markers_[ended.marker];
    if (ended.ms != marker.ms) emit markerMoved(marker.tag, ended.ms);
}

void WaveformStrip::wheelEvent(QWheelEvent* event) {
    const QPoint delta = event->angleDelta();
    // A wheel notch is 120 units. Sideways movement counts only when there is no vertical part,
    // with its sign turned. One notch up on a strip 800 wide passes -80 to scroll().
    const double notches = (delta.y() != 0 ? delta.y() : -delta.x()) / 120.0;
    if (event->modifiers() & Qt::ControlModifier) {
        view_.zoom(notches, event->position().x(), nowMs_());
    } else {
        view_.scroll(-notches * kScrollPerNotch * width(), nowMs_());
    }
    event->accept();
    // The song time is unchanged but its column may not be, so the cursor is placed again in the
    // moved view.
    setCursor(cursorMs_);
    redraw();
}
