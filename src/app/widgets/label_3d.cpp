/*
 * Paints a label's text itself instead of leaving it to QLabel, using the text, font and alignment
 * the label holds.
 */
#include "app/widgets/label_3d.h"

#include <QPainter>

Label3D::Label3D(const QString& text, QWidget* parent) : QLabel(parent) {
    setTextFormat(Qt::PlainText);
    setText(text);
    setAutoFillBackground(true);
    setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

void Label3D::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Button));
    painter.setFont(font());
    const QRect area = contentsRect();
    const int flags = int(alignment()) | Qt::TextSingleLine;
    const QColor lime(0, 255, 0);
    painter.setPen(lime);
    // The lime copies, one pixel up-left and one down-right, go first; the red text drawn last
    // covers them except at the edges.
    painter.drawText(area.translated(-1, -1), flags, text());
    painter.drawText(area.translated(1, 1), flags, text());
    painter.setPen(QColor(255, 0, 0));
    painter.drawText(area, flags, text());
}
