// Decodes a whole file through the player's decode path (open with the full scan, then reads of
// one callback's size) with no device, and prints CPU time and peak memory beside those of
// `mpg123 -t` on the same file.
//
// Usage: audio_decode_bench FILE
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "audio/audio_decoder.h"
#include "core/songs/audio_player.h"

using namespace core;

// Measures CPU time and resident memory around one full decode, then runs mpg123 as a child
// process and prints its figures next to them. The process's own figures come from getrusage and
// /proc/self/status, the child's from the rusage that wait4 fills in. The baseline has to be taken
// after the peak is reset and before the decoder is opened, so that the scan on opening counts
// towards the engine. A missing or failing mpg123 leaves the engine's figures standing and the
// exit code 0.
extern char** environ;

namespace {

constexpr std::size_t kCallbackFrames = 2048;

double cpuSeconds(const rusage& usage) {
    // The microseconds may add up to more than a second and still count right: 1 s + 0 s with
    // 700000 + 500000 us gives 2.2 s.
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

double selfCpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return cpuSeconds(usage);
}

// A field of /proc/self/status in KiB (VmRSS: now, VmHWM: the peak).
long statusKiB(const std::string& field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        // Matching from position 0 with the colon keeps a longer field name from passing. stol
        // skips the padding and stops at the unit, so "VmRSS:   5120 kB" gives 5120.
        if (line.rfind(field + ":", 0) == 0) return std::stol(line.substr(field.size() + 1));
    }
    return -1;
}

// Sets the process's peak resident size back to its current size.
void resetPeakMemory() {
    std::ofstream("/proc/self/clear_refs") << "5";
}

struct ChildFigures {
    bool ran = false;
    double cpuSeconds = 0;
    long peakKiB = 0;
};

ChildFigures runMpg123(const std::string& path) {
    const char* argv[] = {"mpg123", "-q", "-t", path.c_str(), nullptr};
    pid_t child = 0;
    // The call looks the program up in PATH and returns an error number instead of setting errno.
    if (posix_spawnp(&child, "mpg123", nullptr, nullptr, const_cast<char**>(argv), environ) != 0) {
        return {};
    }
    int status = 0;
    rusage usage{};
    // wait4 reaps the child and reports that child's usage; an end by signal or a non-zero exit
    // code counts as not run.
    if (wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0) {
        return {};
    }
    // Linux gives ru_maxrss in KiB, the same unit as statusKiB.
    return {true, cpuSeconds(usage), usage.ru_maxrss};
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FILE\n", argv[0]);
        return 2;
    }
    const std::string path = argv[1];
    try {
        std::vector<float> buffer;
        buffer.reserve(kCallbackFrames * 8);  // before the baseline: the callback gets SDL's buffer
        resetPeakMemory();
        const long rssBefore = statusKiB("VmRSS");
        const double cpuBefore = selfCpuSeconds();

        auto decoder = openAudioDecoder(path);
        const double cpuAfterOpen = selfCpuSeconds();
        buffer.resize(kCallbackFrames * static_cast<std::size_t>(decoder->channels()));
        int64_t frames = 0;
        while (true) {
            const std::size_t got = decoder->read(buffer.data(), kCallbackFrames);
            frames += static_cast<int64_t>(got);
            // A short read is taken as the end, after its frames are counted. 5000 frames come as
            // 2048, 2048 and 904; a length that divides evenly takes one more read, which gives 0.
            if (got < kCallbackFrames) break;
        }
        const double cpuAfter = selfCpuSeconds();
        const long peak = statusKiB("VmHWM");

        const double seconds = static_cast<double>(frames) / decoder->sampleRate();
        std::printf("file            %s\n", path.c_str());
        std::printf("audio           %.1f s, %d Hz, %d channels, %lld frames (length %lld)\n",
                    seconds, decoder->sampleRate(), decoder->channels(),
                    static_cast<long long>(frames),
                    static_cast<long long>(decoder->lengthFrames()));
        std::printf("engine CPU      %.3f s (open and scan %.3f s, decode %.3f s)\n",
                    cpuAfter - cpuBefore, cpuAfterOpen - cpuBefore, cpuAfter - cpuAfterOpen);
        std::printf("engine memory   peak %.1f MB resident, %.1f MB above the start\n",
                    static_cast<double>(peak) / 1024, static_cast<double>(peak - rssBefore) / 1024);

        const ChildFigures mpg123 = runMpg123(path);
        if (!mpg123.ran) {
            std::printf("mpg123 -t       not run (install the mpg123 program)\n");
            return 0;
        }
        std::printf("mpg123 -t CPU   %.3f s, peak %.1f MB resident\n", mpg123.cpuSeconds,
                    static_cast<double>(mpg123.peakKiB) / 1024);
        std::printf("CPU ratio       %.2f (goal: at most 1.10)\n",
                    (cpuAfter - cpuBefore) / mpg123.cpuSeconds);
    } catch (const AudioError& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    return 0;
}
