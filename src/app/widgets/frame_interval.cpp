#include "app/widgets/frame_interval.h"

#include <QScreen>
#include <QWidget>
#include <algorithm>
#include <cmath>

namespace {

// Where the screen does not tell its rate.
constexpr qreal kUsualRefreshHz = 60;

}  // namespace

int frameIntervalMs(const QWidget& widget) {
    const QScreen* screen = widget.screen();
    const qreal hz =
        screen != nullptr && screen->refreshRate() > 1 ? screen->refreshRate() : kUsualRefreshHz;
    return std::clamp(int(std::lround(1000 / hz)), 4, 50);
}
