#pragma once

#include <QPixmap>
#include <QTimer>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "core/lyrics/text_encoding.h"
#include "core/waveform/song_peaks.h"
#include "core/waveform/strip_markers.h"
#include "core/waveform/waveform_view.h"

// The waveform strip above the lyrics grid: the song's peaks, a marker for each tagged row (and
// word), and the play cursor. It only draws and reports the user's intent: a click asks for a
// seek, a press on a marker chooses its row, and a drag asks for the tag at a new time. The
// picture (waveform and markers) is drawn once per view and kept; the cursor's moves repaint
// only the columns it left and reached.
class WaveformStrip : public QWidget {
    Q_OBJECT
public:
    // How near the mouse must be to a marker to take it, in pixels.
    static constexpr int kMarkerReach = 4;

    explicit WaveformStrip(QWidget* parent = nullptr);

    // The song as its peaks tell it (they may still be filling); none draws no waveform. A new
    // song shows whole.
    void setSong(std::shared_ptr<const core::SongPeaks> peaks, double lengthMs);
    const std::shared_ptr<const core::SongPeaks>& peaks() const { return peaks_; }
    void setMarkers(std::vector<core::StripMarker> markers, core::TextEncoding encoding);
    const std::vector<core::StripMarker>& markers() const { return markers_; }
    // The grid's current row: its markers are highlighted.
    void setCurrentRow(int row);
    // Drags snap to this precision's step.
    void setTagPrecision(core::TagPrecision precision) { precision_ = precision; }
    // The play cursor at a song time, or none; the view follows it unless the user moved the
    // view lately.
    void setCursor(std::optional<double> ms);
    std::optional<int> cursorPixel() const { return cursorPixel_; }

    const core::WaveformView& view() const { return view_; }
    // The monotonic clock (ms) of the follow rule's hold; tests drive their own.
    void setMonotonicClock(std::function<int64_t()> nowMs) { nowMs_ = std::move(nowMs); }

    // Pictures drawn so far, for the benchmark and tests: a page turn draws one.
    int picturesDrawn() const { return picturesDrawn_; }

signals:
    void seekRequested(int32_t ms);
    void markerChosen(int row);
    void markerMoved(core::TagRef tag, int32_t ms);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    struct Drag {
        std::size_t marker = 0;
        int32_t ms = 0;
    };
    const QPixmap& picture();
    void drawWaveform(QPainter& painter);
    void drawMarkers(QPainter& painter);
    // The picture is stale: drawn again at the next paint, which repaints everything.
    void redraw();
    void watchPeaks();
    int pixelOf(double ms) const;

    core::WaveformView view_;
    std::shared_ptr<const core::SongPeaks> peaks_;
    std::size_t drawnColumns_ = 0;  // the peaks' published columns when last drawn
    QTimer peaksWatch_;
    std::vector<core::StripMarker> markers_;
    core::TextEncoding encoding_ = core::TextEncoding::Utf8;
    int currentRow_ = 0;
    core::TagPrecision precision_ = core::TagPrecision::Hundredths;
    std::optional<double> cursorMs_;
    std::optional<int> cursorPixel_;
    std::optional<Drag> drag_;
    std::function<int64_t()> nowMs_;
    QPixmap picture_;
    bool stale_ = true;
    int picturesDrawn_ = 0;
};
