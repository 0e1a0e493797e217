#pragma once

// What the drawing benchmarks count: the process's CPU time, and the paints of one widget
// (how many, how many of the whole widget, how many pixels) and of every other widget.
#include <sys/resource.h>

#include <QEvent>
#include <QObject>
#include <QPaintEvent>
#include <QRegion>
#include <QWidget>
#include <cstdint>

// User and system CPU seconds of the whole process so far.
inline double cpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& t) {
        return double(t.tv_sec) + double(t.tv_usec) / 1e6;
    };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// Installed as an application-wide event filter while it counts.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(const QWidget& watched) : watched_(watched) {}
    int paints = 0;
    int wholePaints = 0;
    int64_t pixels = 0;
    int otherPaints = 0;

protected:
    bool eventFilter(QObject* object, QEvent* event) override {
        if (event->type() != QEvent::Paint) return false;
        if (object != &watched_) {
            ++otherPaints;
            return false;
        }
        const QRegion& region = static_cast<QPaintEvent*>(event)->region();
        ++paints;
        wholePaints += region.boundingRect().contains(watched_.rect()) ? 1 : 0;
        for (const QRect& rect : region) pixels += int64_t{rect.width()} * rect.height();
        return false;
    }

private:
    const QWidget& watched_;
};
