#include "app/widgets/position_slider.h"

#include <QMouseEvent>

PositionSlider::PositionSlider(QWidget* parent) : QSlider(Qt::Horizontal, parent) {
    setRange(0, 100);
    setIncrement(10000);
    setValue(0);
    setTracking(true);
    connect(this, &QSlider::valueChanged, this, &PositionSlider::changed);
}

void PositionSlider::mouseReleaseEvent(QMouseEvent* event) {
    const bool dragged = isSliderDown();
    QSlider::mouseReleaseEvent(event);
    // A drag ends with its release wherever the mouse is then.
    if (event->button() == Qt::LeftButton && isEnabled() &&
        (dragged || rect().contains(event->position().toPoint()))) {
        emit clicked();
    }
}

void PositionSlider::setIncrement(int32_t value) {
    // A smaller arrow step would stay under the seek distance: the clock would pull the slider
    // back without a seek.
    setPageStep(value);
    setSingleStep(value);
}
