#pragma once

#include <QSlider>
#include <cstdint>

// The position slider: values in ms. changed() comes on every real change of the value, by the
// program or the user; clicked() when the user releases the mouse on it or ends a drag. The
// increment is the one step of the keyboard (arrows and page keys alike) and of a click on the
// track.
class PositionSlider : public QSlider {
    Q_OBJECT
public:
    explicit PositionSlider(QWidget* parent = nullptr);

    int32_t maxValue() const { return maximum(); }
    void setMaxValue(int32_t value) { setMaximum(value); }
    void setIncrement(int32_t value);

signals:
    void changed();
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
};
