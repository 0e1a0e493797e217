// The time from choosing a song to its peaks: all of them, and the first 10 s of picture, read
// cold (no cache) on one worker per core; then the same song again from the cache.
//
// Usage: waveform_bench FILE [THREADS]
// Prints the median of five cold reads:
//   all peaks: N ms wall
//   first 10 s: N ms wall
//   cached: N ms wall
//   cpu per read: N ms (all threads, the median cold read's; wall figures on a busy machine
//   are this divided by the share of the cores the reader got)
//   cancel: N ms wall (the longest cancel() of a read 0..100 ms under way: the workers joined)
#include <stdlib.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "audio/engine_peak_reader.h"
#include "core/songs/audio_player.h"

using namespace core;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int kRuns = 5;

double msSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

struct Times {
    double first10s = 0;
    double all = 0;
};

// Polls the way a window's timer would, but every half millisecond, so the figure is the
// reader's and not the poll's.
Times timeRead(EnginePeakReader& reader, const std::string& path) {
    const Clock::time_point start = Clock::now();
    const std::shared_ptr<const SongPeaks> peaks = reader.read(path);
    const std::size_t firstColumns = std::min(peaks->columnCount(), peaks->columnAt(10000) + 1);
    std::size_t readyUpTo = 0;
    Times times;
    bool firstDone = false;
    for (;;) {
        while (readyUpTo < firstColumns && peaks->ready(readyUpTo)) ++readyUpTo;
        if (!firstDone && readyUpTo == firstColumns) {
            times.first10s = msSince(start);
            firstDone = true;
        }
        if (peaks->complete()) break;
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    times.all = msSince(start);
    if (!firstDone) times.first10s = times.all;
    return times;
}

double cpuMs() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return 1e3 * double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           1e-3 * double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec);
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: waveform_bench FILE [THREADS]\n");
        return 2;
    }
    const std::string path = argv[1];
    const int threads = argc > 2 ? std::atoi(argv[2]) : 0;
    char scratch[] = "/tmp/waveform-bench-XXXXXX";
    if (::mkdtemp(scratch) == nullptr) {
        std::perror("mkdtemp");
        return 1;
    }
    try {
        std::vector<double> first;
        std::vector<double> all;
        std::vector<double> cpu;
        for (int run = 0; run < kRuns; ++run) {
            const double cpuBefore = cpuMs();
            {
                EnginePeakReader cold({.threads = threads, .cacheFolder = ""});
                const Times times = timeRead(cold, path);
                first.push_back(times.first10s);
                all.push_back(times.all);
            }
            cpu.push_back(cpuMs() - cpuBefore);
        }
        double longestCancel = 0;
        for (int ms = 0; ms <= 100; ms += 5) {
            EnginePeakReader reader({.threads = threads, .cacheFolder = ""});
            reader.read(path);
            std::this_thread::sleep_for(std::chrono::milliseconds(ms));
            const Clock::time_point start = Clock::now();
            reader.cancel();
            longestCancel = std::max(longestCancel, msSince(start));
        }
        double cached = 0;
        {
            EnginePeakReader filling({.threads = threads, .cacheFolder = scratch});
            timeRead(filling, path);
        }  // joined: the cache file is written
        {
            EnginePeakReader warm({.threads = threads, .cacheFolder = scratch});
            cached = timeRead(warm, path).all;
        }
        std::fprintf(stderr, "%s, %u cores, %d threads (0: one per core), median of %d\n",
                     path.c_str(), std::thread::hardware_concurrency(), threads, kRuns);
        std::printf("all peaks: %.0f ms wall\n", median(all));
        std::printf("first 10 s: %.0f ms wall\n", median(first));
        std::printf("cached: %.0f ms wall\n", cached);
        std::printf("cpu per read: %.0f ms\n", median(cpu));
        std::printf("cancel: %.1f ms wall\n", longestCancel);
    } catch (const AudioError& error) {
        std::fprintf(stderr, "%s\n", error.what());
        std::filesystem::remove_all(scratch);
        return 1;
    }
    std::filesystem::remove_all(scratch);
    return 0;
}
