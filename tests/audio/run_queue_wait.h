#pragma once

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

// How long threads waited for a CPU while they could have run (the scheduler's run-queue time,
// /proc/PID/task/TID/schedstat): a real-time test reads it to tell a slow program from a
// starved one. Watches every thread of this process and of the processes given (the sound
// server), including threads started after the watch.
class RunQueueWatch {
public:
    explicit RunQueueWatch(std::vector<int> otherPids = {});

    // The longest that any one watched thread waited since the watch began, in milliseconds.
    double worstWaitMs() const;
    // The most time any one watched thread spent on a CPU since the watch began, in milliseconds.
    double busiestRunMs() const;

private:
    struct ThreadTimes {
        int64_t runningNs = 0;
        int64_t waitingNs = 0;
    };
    using Threads = std::map<std::pair<int, int>, ThreadTimes>;  // (pid, tid) -> times
    Threads read() const;
    template <typename Field>
    double mostSinceStartMs(Field field) const;

    std::vector<int> pids_;
    Threads start_;
};

// The private sound server's process id, which with_pulse_server.sh exports; empty without one.
std::vector<int> soundServerPids();
