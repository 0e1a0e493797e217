#include "app/widgets/lyric_banner.h"

#include <QFontMetricsF>
#include <QPaintEvent>
#include <QPainter>
#include <QStyle>
#include <algorithm>
#include <cmath>

LyricBanner::LyricBanner(QWidget* parent) : QLabel(parent) {
    // Opaque, so that a frame's strip repaints the banner alone and not the bar and window
    // behind it.
    setAutoFillBackground(true);
}

const LyricBanner::WordPlace& LyricBanner::wordPlace() {
    const QString shown = text();
    const int begin = std::clamp(sung_ ? sung_->begin : 0, 0, int(shown.size()));
    const int end = std::clamp(sung_ ? sung_->end : 0, begin, int(shown.size()));
    if (place_.text == shown && place_.font == font() && place_.size == size() &&
        place_.begin == begin && place_.end == end) {
        return place_;
    }
    // Where the label puts its text, so the edge falls on the very glyphs it draws.
    const QRect textArea =
        style()->itemTextRect(fontMetrics(), contentsRect(), int(alignment()), isEnabled(), shown);
    const QFontMetricsF metrics(font());
    place_ = {shown,
              font(),
              size(),
              begin,
              end,
              textArea.left() + metrics.horizontalAdvance(shown.left(begin)),
              textArea.left() + metrics.horizontalAdvance(shown.left(end))};
    return place_;
}

qreal LyricBanner::sungEdge() {
    if (!sung_) return 0;
    const WordPlace& place = wordPlace();
    return place.beginX + std::clamp(sung_->fraction, 0.0, 1.0) * (place.endX - place.beginX);
}

double LyricBanner::fractionAtNextPixel() {
    if (!sung_) return 2;
    const WordPlace& place = wordPlace();
    const qreal ratio = devicePixelRatioF();
    const qreal width = (place.endX - place.beginX) * ratio;
    if (width <= 0) return 2;
    const qreal begin = place.beginX * ratio;
    const qreal edge = begin + std::clamp(sung_->fraction, 0.0, 1.0) * width;
    // The edge is rounded to a pixel, so it moves on where it passes the next half.
    const qreal next = std::floor(edge + 0.5) + 0.5;
    return (next - begin) / width;
}

int LyricBanner::edgePixel() {
    return int(std::lround(sungEdge() * devicePixelRatioF()));
}

void LyricBanner::setSungPart(std::optional<SungPart> sung) {
    if (sung == sung_) return;
    const bool wasSung = sung_.has_value();
    sung_ = sung;
    if (!wasSung || !sung_) {
        update();
        return;
    }
    const int edge = edgePixel();
    if (edge == paintedEdgePixel_) return;
    // Only the columns the edge crossed change colour. A strip that reached into the last one
    // would make the next paint wait for the X server to finish reading the last one.
    const qreal ratio = devicePixelRatioF();
    const int left = int(std::floor(std::min(edge, paintedEdgePixel_) / ratio));
    const int right = int(std::ceil(std::max(edge, paintedEdgePixel_) / ratio));
    update(QRect(left, 0, right - left, height()));
}

const LyricBanner::Drawn& LyricBanner::drawnText() {
    const QString shown = text();
    const QColor colour = palette().color(foregroundRole());
    const qreal ratio = devicePixelRatioF();
    if (drawn_.text == shown && drawn_.font == font() && drawn_.colour == colour &&
        drawn_.size == size() && drawn_.pixelRatio == ratio) {
        return drawn_;
    }
    const auto draw = [&](const QColor& textColour) {
        QPixmap pixmap(size() * ratio);
        pixmap.setDevicePixelRatio(ratio);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setFont(font());
        QPalette textPalette = palette();
        textPalette.setColor(foregroundRole(), textColour);
        style()->drawItemText(&painter, contentsRect(), int(alignment()), textPalette, isEnabled(),
                              shown, foregroundRole());
        return pixmap;
    };
    drawn_ = {shown, font(), colour, size(), ratio, draw(sungColor_), draw(colour)};
    return drawn_;
}

void LyricBanner::paintEvent(QPaintEvent* event) {
    if (!sung_) {
        QLabel::paintEvent(event);
        return;
    }
    const Drawn& drawn = drawnText();
    paintedEdgePixel_ = edgePixel();
    const qreal ratio = devicePixelRatioF();
    const qreal edge = paintedEdgePixel_ / ratio;
    const QRectF area = QRectF(event->rect()) & QRectF(rect());
    const QRectF sungSide = area & QRectF(0, 0, edge, height());
    const QRectF unsungSide = area & QRectF(edge, 0, width() - edge, height());
    // Only the strip asked for is copied, from the text drawn in each colour.
    QPainter painter(this);
    const auto copy = [&](const QRectF& side, const QPixmap& pixmap) {
        if (side.isEmpty()) return;
        const QRectF source(side.topLeft() * ratio, side.size() * ratio);
        painter.drawPixmap(side, pixmap, source);
    };
    copy(sungSide, drawn.sung);
    copy(unsungSide, drawn.unsung);
}
