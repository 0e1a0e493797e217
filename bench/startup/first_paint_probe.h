#pragma once

#include <sys/resource.h>
#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>

// Measures a start-up: from the program's launch to the end of its main window's first paint.
// The launch time comes from TUNEMARK_BENCH_LAUNCH_NS (wall-clock nanoseconds, set by
// scripts/bench-startup.sh just before it starts the program, so loading the program and its
// libraries counts); without it, from the probe's creation at the top of main.
class FirstPaintProbe : public QObject {
public:
    explicit FirstPaintProbe(std::function<bool(QObject*)> isMainWindow)
        : launchedNs_(launchNs()), isMainWindow_(std::move(isMainWindow)) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!painted_ && event->type() == QEvent::Paint && isMainWindow_(watched)) {
            painted_ = true;
            // The window's own paint event comes first; its children paint and the frame is
            // flushed before the event loop gets to this.
            QTimer::singleShot(0, this, [this] {
                paintedNs_ = nowNs();
                paintedCpuNs_ = cpuNs();
                QApplication::exit(0);
            });
        }
        return false;
    }

    // One line: the program, the time to the first painted main window, the processor time it
    // took (all threads; it hardly depends on what else the machine runs) and the peak memory.
    void report(const char* program) const {
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        std::printf("%s first_paint_ms=%.1f cpu_ms=%.1f peak_rss_mb=%.1f\n", program,
                    paintedNs_ > 0 ? double(paintedNs_ - launchedNs_) / 1e6 : -1.0,
                    paintedNs_ > 0 ? double(paintedCpuNs_) / 1e6 : -1.0,
                    double(usage.ru_maxrss) / 1024.0);
    }

private:
    static int64_t nowNs() {
        timespec now{};
        clock_gettime(CLOCK_REALTIME, &now);
        return int64_t{now.tv_sec} * 1000000000 + now.tv_nsec;
    }
    static int64_t cpuNs() {
        timespec used{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &used);
        return int64_t{used.tv_sec} * 1000000000 + used.tv_nsec;
    }
    static int64_t launchNs() {
        const char* given = std::getenv("TUNEMARK_BENCH_LAUNCH_NS");
        return given != nullptr ? std::strtoll(given, nullptr, 10) : nowNs();
    }

    int64_t launchedNs_;
    int64_t paintedNs_ = 0;
    int64_t paintedCpuNs_ = 0;
    bool painted_ = false;
    std::function<bool(QObject*)> isMainWindow_;
};
