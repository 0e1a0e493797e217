/*
 * Horizontal slider that passes on value changes and also reports a left-button release within its
 * bounds.
 */
#include "app/position_slider.h"

#include <QMouseEvent>

PositionSlider::PositionSlider(QWidget* parent) : QSlider(Qt::Horizontal, parent) {
    setRange(0, 100);
    setPageStep(10000);
    setSingleStep(1000);
    setValue(0);
    setTracking(true);
    connect(this, &QSlider::valueChanged, this, &PositionSlider::changed);
}

void PositionSlider::mouseReleaseEvent(QMouseEvent* event) {
    // The base class ends the drag first, so clicked finds the slider settled.
    QSlider::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && isEnabled() &&
        rect().contains(event->position().toPoint())) {
        emit clicked();
    }
}
