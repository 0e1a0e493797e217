/*
 * Takes a snapshot of each thread's scheduler times from /proc at construction and another at each
 * query, then reports the largest growth found in a single thread. Both queries share one search
 * and differ only in the field compared.
 */
#include "audio/run_queue_wait.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

RunQueueWatch::RunQueueWatch(std::vector<int> otherPids) : pids_(std::move(otherPids)) {
    // Must come before read(), which walks pids_, or this process's threads would have no starting
    // values.
    pids_.push_back(static_cast<int>(::getpid()));
    start_ = read();
}

template <typename Field>
double RunQueueWatch::mostSinceStartMs(Field field) const {
    int64_t most = 0;
    for (const auto& [thread, times] : read()) {
        const auto before = start_.find(thread);
        // A thread missing from start_ began later, so its whole total counts: 7 ms now against no
        // entry gives 7, against 5 gives 2.
        const int64_t since = times.*field - (before == start_.end() ? 0 : before->second.*field);
        most = std::max(most, since);
    }
    return static_cast<double>(most) / 1e6;
}

double RunQueueWatch::worstWaitMs() const {
    return mostSinceStartMs(&ThreadTimes::waitingNs);
}

double RunQueueWatch::busiestRunMs() const {
    return mostSinceStartMs(&ThreadTimes::runningNs);
}

RunQueueWatch::Threads RunQueueWatch::read() const {
    Threads threads;
    for (const int pid : pids_) {
        std::error_code gone;
        const std::filesystem::path tasks = "/proc/" + std::to_string(pid) + "/task";
        for (const auto& task : std::filesystem::directory_iterator(tasks, gone)) {
            // "time on the CPU" "time waiting to run" "timeslices", in nanoseconds.
            std::ifstream schedstat(task.path() / "schedstat");
            int64_t running = 0, waiting = 0;
            // A thread that ends between the listing and this read is left out.
            if (!(schedstat >> running >> waiting)) continue;
            const int tid = std::atoi(task.path().filename().c_str());
            threads[{pid, tid}] = {running, waiting};
        }
    }
    return threads;
}

std::vector<int> soundServerPids() {
    const char* pid = std::getenv("TUNEMARK_PULSE_SERVER_PID");
    // atoi gives 0 for text without a leading number, so that counts as no server.
    if (!pid || std::atoi(pid) <= 0) return {};
    return {std::atoi(pid)};
}
