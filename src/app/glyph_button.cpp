/*
 * Shows a small fixed-size tool button that carries a glyph instead of text, plus a blank,
 * disabled button that fills a gap in a row. The hint given at construction is both tool tip and
 * accessible name; event() shows the tip itself.
 */
#include "app/glyph_button.h"

#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>

GlyphButton::GlyphButton(Glyph glyph, const QString& hint, QSize size, QWidget* parent)
    : QToolButton(parent), glyph_(glyph) {
    setAutoRaise(true);
    setFixedSize(size);
    setToolTip(hint);
    setAccessibleName(hint);
    setFocusPolicy(Qt::TabFocus);
    setToolButtonStyle(Qt::ToolButtonTextOnly);
}

bool GlyphButton::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        // Returning true afterwards keeps QToolButton from showing the tip again with its default
        // duration.
        QToolTip::showText(help->globalPos(), toolTip(), this, QRect(), kHintShowMs);
        return true;
    }
    return QToolButton::event(event);
}

void GlyphButton::paintEvent(QPaintEvent* event) {
    // The button's own background goes first, so the glyph lies on top of it.
    QToolButton::paintEvent(event);
    if (glyph_ == Glyph::None) return;
    QPainter painter(this);
    // The margins leave a 20 by 20 button a glyph area of 16 by 18.
    const QRect area = rect().adjusted(2, 1, -2, -1);
    paintGlyph(painter, glyph_, area, area.width(), area.height(), isEnabled());
}

QToolButton* createSpacer(int width, int height, QWidget* parent) {
    auto* spacer = new QToolButton(parent);
    spacer->setAutoRaise(true);
    spacer->setEnabled(false);
    spacer->setFixedSize(width, height);
    spacer->setFocusPolicy(Qt::NoFocus);
    // Only a gap: nothing for a screen reader to announce.
    spacer->setAccessibleName(QString());
    return spacer;
}
