#include "audio/run_queue_wait.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

RunQueueWatch::RunQueueWatch(std::vector<int> otherPids) : pids_(std::move(otherPids)) {
    pids_.push_back(static_cast<int>(::getpid()));
    start_ = read();
}

double RunQueueWatch::worstWaitMs() const {
    int64_t worst = 0;
    for (const auto& [thread, waitedNs] : read()) {
        const auto before = start_.find(thread);
        const int64_t since = waitedNs - (before == start_.end() ? 0 : before->second);
        worst = std::max(worst, since);
    }
    return static_cast<double>(worst) / 1e6;
}

RunQueueWatch::ThreadWaits RunQueueWatch::read() const {
    ThreadWaits waits;
    for (const int pid : pids_) {
        std::error_code gone;
        const std::filesystem::path tasks = "/proc/" + std::to_string(pid) + "/task";
        for (const auto& task : std::filesystem::directory_iterator(tasks, gone)) {
            // "time on the CPU" "time waiting to run" "timeslices", in nanoseconds.
            std::ifstream schedstat(task.path() / "schedstat");
            int64_t running = 0, waiting = 0;
            if (!(schedstat >> running >> waiting)) continue;
            const int tid = std::atoi(task.path().filename().c_str());
            waits[{pid, tid}] = waiting;
        }
    }
    return waits;
}

std::vector<int> soundServerPids() {
    const char* pid = std::getenv("TUNEMARK_PULSE_SERVER_PID");
    if (!pid || std::atoi(pid) <= 0) return {};
    return {std::atoi(pid)};
}
