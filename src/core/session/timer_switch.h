#pragma once

#include <cstdint>

namespace core {

// A periodic timer as the commands see it: whether it runs, and how often it was (re)started,
// since a start restarts its interval. The user interface runs the real timer accordingly.
struct TimerSwitch {
    bool running = false;
    uint32_t starts = 0;

    void start() {
        running = true;
        ++starts;
    }
    void stop() { running = false; }
};

}  // namespace core
