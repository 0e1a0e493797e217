#include "app/widgets/lyric_banner.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QStyle>
#include <algorithm>
#include <cmath>

namespace {

// Anti-aliased glyph edges reach a little past the boundary on either side.
constexpr int kEdgeMarginPx = 2;

}  // namespace

LyricBanner::LyricBanner(QWidget* parent) : QLabel(parent) {}

qreal LyricBanner::sungEdge() const {
    if (!sung_) return 0;
    const QString shown = text();
    // Where the label puts its text, so the edge falls on the very glyphs it draws.
    const QRect textArea =
        style()->itemTextRect(fontMetrics(), contentsRect(), int(alignment()), isEnabled(), shown);
    const QFontMetricsF metrics(font());
    const int begin = std::clamp(sung_->begin, 0, int(shown.size()));
    const int end = std::clamp(sung_->end, begin, int(shown.size()));
    const qreal beginX = metrics.horizontalAdvance(shown.left(begin));
    const qreal endX = metrics.horizontalAdvance(shown.left(end));
    return textArea.left() + beginX + std::clamp(sung_->fraction, 0.0, 1.0) * (endX - beginX);
}

void LyricBanner::setSungPart(std::optional<SungPart> sung) {
    if (sung == sung_) return;
    const bool wasSung = sung_.has_value();
    sung_ = sung;
    const qreal edge = sungEdge();
    if (!wasSung || !sung_) {
        update();
    } else {
        const int left = int(std::floor(std::min(edge, shownEdge_))) - kEdgeMarginPx;
        const int right = int(std::ceil(std::max(edge, shownEdge_))) + kEdgeMarginPx;
        update(QRect(left, 0, right - left, height()));
    }
    shownEdge_ = edge;
}

void LyricBanner::paintEvent(QPaintEvent* event) {
    if (!sung_) {
        QLabel::paintEvent(event);
        return;
    }
    // Drawn as the label draws its text, once in each colour, each clipped to its side.
    shownEdge_ = sungEdge();
    QPainter painter(this);
    const int flags = int(alignment());
    QPalette sungPalette = palette();
    sungPalette.setColor(foregroundRole(), sungColor_);
    painter.setClipRect(QRectF(0, 0, shownEdge_, height()));
    style()->drawItemText(&painter, contentsRect(), flags, sungPalette, isEnabled(), text(),
                          foregroundRole());
    painter.setClipRect(QRectF(shownEdge_, 0, width() - shownEdge_, height()));
    style()->drawItemText(&painter, contentsRect(), flags, palette(), isEnabled(), text(),
                          foregroundRole());
}
