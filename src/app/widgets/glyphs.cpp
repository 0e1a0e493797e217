/*
 * Draws small coloured pictures with vector calls, each in a unit box whose size glyphSize()
 * gives. paintGlyph() is the way in: it looks up that box, works out a scale, moves and scales the
 * painter, then hands over to one painting function. Those functions use fixed coordinates and
 * leave pen and brush changed; the save and restore around them give the caller its painter state
 * back. A new glyph needs its size in glyphSize() and a case in paintGlyph() or paintTransport(),
 * since the defaults give a 13 x 13 box with nothing drawn in it.
 */
#include "app/widgets/glyphs.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

namespace {

const QColor kPurple(128, 0, 128);
const QColor kNavy(0, 0, 128);
const QColor kTeal(0, 128, 128);
const QColor kLime(0, 255, 0);
const QColor kRed(255, 0, 0);
const QColor kYellow(255, 255, 0);
const QColor kOlive(128, 128, 0);

QPolygonF triangle(QPointF a, QPointF b, QPointF c) {
    return QPolygonF({a, b, c});
}

void fillPolygon(QPainter& p, const QPolygonF& poly, const QColor& fill, const QColor& outline) {
    p.setPen(QPen(outline, 1));
    p.setBrush(fill);
    p.drawPolygon(poly);
}

// All glyphs are drawn in a 13 x 13 (or their own) unit box mapped onto `box`.
void paintOpenFolder(QPainter& p) {
    // 22 x 19
    p.setPen(QPen(QColor(96, 64, 0), 1));
    p.setBrush(QColor(230, 190, 70));
    p.drawPolygon(QPolygonF({{1, 4}, {7, 4}, {9, 6}, {17, 6}, {17, 17}, {1, 17}}));
    p.setBrush(QColor(255, 225, 110));
    // The front goes on after the back so that it covers the back's lower part; both share the
    // bottom edge from x 1 to 17.
    p.drawPolygon(QPolygonF({{4, 9}, {21, 9}, {17, 17}, {1, 17}}));
    p.setPen(QPen(kNavy, 1.5));
    // drawArc() counts in sixteenths of a degree, counter-clockwise from three o'clock: starting
    // at 30 and sweeping 150 ends at 180, the left end of the ellipse at (11, 4).
    p.drawArc(QRectF(11, 0.5, 8, 7), 30 * 16, 150 * 16);
    p.drawLine(QPointF(18.5, 3), QPointF(19, 6));
}

void paintTransport(QPainter& p, Glyph glyph) {
    switch (glyph) {
        case Glyph::Play:
            fillPolygon(p, triangle({2, 0.5}, {12.5, 6.5}, {2, 12.5}), kLime, kPurple);
            break;
        case Glyph::Stop:
            p.setPen(QPen(kPurple, 1));
            p.setBrush(kRed);
            p.drawRect(QRectF(1.5, 1.5, 10, 10));
            break;
        case Glyph::Pause:
            p.setPen(QPen(kOlive, 1));
            p.setBrush(kYellow);
            p.drawRect(QRectF(2.5, 1.5, 3, 10));
            p.drawRect(QRectF(7.5, 1.5, 3, 10));
            break;
        case Glyph::PreviousSong:
            p.setPen(Qt::NoPen);
            p.setBrush(kNavy);
            // The bar ends at x 2.5, where the first triangle's tip touches it. NextSong is this
            // picture mirrored about x = 6.5, so a change here needs its twin there.
            p.drawRect(QRectF(0.5, 1.5, 2, 10));
            p.drawPolygon(triangle({7, 1.5}, {7, 11.5}, {2.5, 6.5}));
            p.drawPolygon(triangle({12, 1.5}, {12, 11.5}, {7.5, 6.5}));
            break;
        case Glyph::Back:
            p.setPen(Qt::NoPen);
            p.setBrush(kTeal);
            p.drawPolygon(triangle({6.5, 1.5}, {6.5, 11.5}, {0.5, 6.5}));
            p.drawPolygon(triangle({12.5, 1.5}, {12.5, 11.5}, {6.5, 6.5}));
            break;
        case Glyph::Forward:
            p.setPen(Qt::NoPen);
            p.setBrush(kTeal);
            p.drawPolygon(triangle({0.5, 1.5}, {0.5, 11.5}, {6.5, 6.5}));
            p.drawPolygon(triangle({6.5, 1.5}, {6.5, 11.5}, {12.5, 6.5}));
            break;
        case Glyph::NextSong:
            p.setPen(Qt::NoPen);
            p.setBrush(kNavy);
            p.drawPolygon(triangle({1, 1.5}, {1, 11.5}, {5.5, 6.5}));
            p.drawPolygon(triangle({6, 1.5}, {6, 11.5}, {10.5, 6.5}));
            p.drawRect(QRectF(10.5, 1.5, 2, 10));
            break;
        default:
            break;
    }
}

void paintFloppy(QPainter& p) {
    // 22 x 22
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(kNavy);
    p.drawPolygon(QPolygonF({{2, 2}, {18, 2}, {20, 4}, {20, 20}, {2, 20}}));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(5, 3, 12, 7));
    p.setBrush(QColor(192, 192, 192));
    p.drawRect(QRectF(6, 13, 10, 7));
    p.setBrush(kNavy);
    p.drawRect(QRectF(8, 14.5, 2, 4));
}

void paintTable(QPainter& p, bool pushedOut) {
    // 23 x 20: a small table whose middle row is marked, with an arrow.
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(1.5, 2.5, 14, 15));
    for (double y : {7.5, 12.5}) p.drawLine(QPointF(1.5, y), QPointF(15.5, y));
    p.drawLine(QPointF(6.5, 2.5), QPointF(6.5, 17.5));
    p.setBrush(kNavy);
    const double shift = pushedOut ? 5 : 0;
    // The row is as wide as the table. Shifted by 5 it covers x 6.5 to 20.5 instead of 1.5 to
    // 15.5, so it starts at the column line and sticks out past the right edge.
    p.drawRect(QRectF(1.5 + shift, 7.5, 14, 5));
    p.setPen(QPen(kRed, 1.5));
    p.setBrush(kRed);
    if (pushedOut) {
        p.drawLine(QPointF(17, 16), QPointF(21, 16));
        p.drawPolygon(triangle({21.5, 16}, {18.5, 13.5}, {18.5, 18.5}));
    } else {
        // At y 10 the arrow is level with the middle of the row, which spans 7.5 to 12.5, and
        // points left at it.
        p.drawLine(QPointF(22, 10), QPointF(18, 10));
        p.drawPolygon(triangle({17, 10}, {20, 7.5}, {20, 12.5}));
    }
}

void paintHelp(QPainter& p) {
    // 26 x 25: a teal question mark, drawn rather than set in a font, so the tool bar needs no
    // bold face of its own.
    QPainterPath hook;
    const QRectF bowl(8.5, 3, 9, 9);
    // Without this move, arcTo() would first draw a line from the path's origin to the start of
    // the arc.
    hook.arcMoveTo(bowl, 160);
    // Path angles are whole degrees, and a negative sweep runs clockwise: from 160 over the top to
    // -65, just right of the bowl's lowest point, where the stem takes over.
    hook.arcTo(bowl, 160, -225);
    hook.lineTo(13, 14.5);
    hook.lineTo(13, 16.5);
    p.setPen(QPen(kTeal, 3.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(hook);
    p.setPen(Qt::NoPen);
    p.setBrush(kTeal);
    // The stem ends at 16.5 and its round cap adds 1.6, reaching 18.1; the dot starts at 18.5,
    // which leaves a narrow gap.
    p.drawEllipse(QPointF(13, 20.5), 2, 2);
}

void paintDoor(QPainter& p) {
    // 26 x 25: a door standing open in its frame.
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(QColor(128, 128, 128));
    p.drawRect(QRectF(5.5, 1.5, 14, 22));
    p.setBrush(QColor(160, 82, 45));
    // Hinged on the frame's left edge at x 5.5, the panel covers the frame as far as x 14.5; the
    // grey left showing beyond it reads as the opening.
    p.drawPolygon(QPolygonF({{5.5, 1.5}, {14.5, 4.5}, {14.5, 24.5}, {5.5, 23.5}}));
    p.setBrush(kYellow);
    p.drawEllipse(QPointF(12.5, 13.5), 1.2, 1.2);
}

QSize glyphSize(Glyph glyph) {
    switch (glyph) {
        case Glyph::OpenFolder:
            return {22, 19};
        case Glyph::Save:
            return {22, 22};
        case Glyph::InsertLine:
        case Glyph::DeleteLine:
            return {23, 20};
        case Glyph::Help:
        case Glyph::Exit:
            return {26, 25};
        default:
            return {13, 13};
    }
}

}  // namespace

void paintGlyph(QPainter& painter, Glyph glyph, const QRect& area, int width, int height,
                bool enabled) {
    if (glyph == Glyph::None) return;
    const QSize natural = glyphSize(glyph);
    // The tighter limit wins and 1.0 caps it, so a glyph shrinks but never grows. A 22 x 19 glyph
    // allowed 11 x 19 gets min(1, 0.5, 1) = 0.5 and is drawn 11 x 9.5.
    const double scale =
        std::min({1.0, double(width) / natural.width(), double(height) / natural.height()});
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    if (!enabled) painter.setOpacity(0.4);
    const QSizeF drawn(natural.width() * scale, natural.height() * scale);
    // The move must come before the scaling: the offset is in the caller's units and would
    // otherwise shrink with the picture.
    painter.translate(area.x() + (area.width() - drawn.width()) / 2.0,
                      area.y() + (area.height() - drawn.height()) / 2.0);
    painter.scale(scale, scale);
    switch (glyph) {
        case Glyph::OpenFolder:
            paintOpenFolder(painter);
            break;
        case Glyph::Save:
            paintFloppy(painter);
            break;
        case Glyph::InsertLine:
            paintTable(painter, false);
            break;
        case Glyph::DeleteLine:
            paintTable(painter, true);
            break;
        case Glyph::Help:
            paintHelp(painter);
            break;
        case Glyph::Exit:
            paintDoor(painter);
            break;
        default:
            paintTransport(painter, glyph);
            break;
    }
    painter.restore();
}
