// The position against what is heard, on a private PulseAudio server with a null sink (started
// by with_pulse_server.sh), at normal speed and at slower ones. Exits 0 when the figures hold, 1
// when not, 77 (skipped) when the machine was too loaded to measure.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <vector>

#include "audio/audio_test_support.h"
#include "audio/heard_time/heard_time_run.h"

namespace {

constexpr int kSkipped = 77;

int failures = 0;

void check(bool ok, const std::string& what) {
    std::printf("%s  %s\n", ok ? "ok  " : "FAIL", what.c_str());
    if (!ok) ++failures;
}

std::string figure(const char* format, double value) {
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// One run per speed: normal, and the slower speeds, each changed to another while playing. The
// same limits hold at every speed.
struct Run {
    double speed;
    double speedChangeTo;
};
constexpr Run kRuns[] = {{1.0, 0}, {0.5, 0.75}, {0.75, 0.5}};

void checkErrors(const std::vector<double>& errorsMs, const std::string& which) {
    const ErrorSummary errors = summarise(errorsMs);
    // The mean, not only the median: a constant error of a few ms would pass a wider limit.
    check(std::abs(errors.mean) <= 2,
          figure("mean error %+.2f ms within 2 ms", errors.mean) + which);
    check(std::abs(errors.median) <= 5,
          figure("median error %+.2f ms within 5 ms", errors.median) + which);
    check(errors.within5OfMedian >= 0.95,
          figure("%.1f %% of the errors within 5 ms of the median", 100 * errors.within5OfMedian) +
              which);
}

// The errors by how long after the event they were heard: a transient after a restart of the
// output bunches at the start with one sign, the stretcher's onset placement scatters.
void printBySince(const std::vector<double>& errorsMs, const std::vector<double>& sinceMs,
                  const char* which) {
    std::printf("   %s (ms since it: error):", which);
    for (std::size_t i = 0; i < errorsMs.size(); ++i)
        std::printf(" %.0f:%+.2f", sinceMs[i], errorsMs[i]);
    std::printf("\n");
}

// The position must not drift against what is heard in the seconds after a seek or a change of
// speed: the mean error of the clicks heard in the last second of each stretch against that of
// its first second. A drift stays inside the 5 ms around the median for a while (the median sits
// half way), so it is checked on its own. 4 ms: the stretcher alone moves an onset by up to
// 1.5 ms either way (bench/stretch_onset_bench), a mean over several clicks less, and a healthy
// run drifted at most 1.5 ms; the drift this check is for reached 7 ms within four seconds.
void checkDrift(const std::vector<double>& errorsMs, const std::vector<double>& sinceMs,
                const std::string& which) {
    double worst = 0;
    std::size_t begin = 0;
    while (begin < errorsMs.size()) {
        std::size_t end = begin + 1;
        while (end < errorsMs.size() && sinceMs[end] > sinceMs[end - 1]) ++end;
        double first = 0, last = 0;
        int firstCount = 0, lastCount = 0;
        for (std::size_t i = begin; i < end; ++i) {
            if (sinceMs[i] < 1000) first += errorsMs[i], ++firstCount;
            if (sinceMs[i] >= 3000) last += errorsMs[i], ++lastCount;
        }
        if (firstCount > 0 && lastCount > 0) {
            const double drift = last / lastCount - first / firstCount;
            if (std::abs(drift) > std::abs(worst)) worst = drift;
        }
        begin = end;
    }
    check(std::abs(worst) <= 4,
          figure("drift from the first second to the last %+.2f ms, at most 4 ms", worst) + which);
}

// A run the machine starved is tried again this often before it may be skipped.
constexpr int kTries = 3;

// Returns false where the machine was too loaded to measure.
bool measure(const Run& run, int sinkRate) {
    HeardTimeResult result;
    for (int attempt = 1; attempt <= kTries; ++attempt) {
        TempDir folder;
        HeardTimeSettings settings;
        settings.sinkRate = sinkRate;
        settings.speed = run.speed;
        settings.speedChangeTo = run.speedChangeTo;
        result = measureHeardTime(settings, folder.path(""));
        std::printf("-- at %.2fx%s, try %d\n", run.speed,
                    run.speedChangeTo > 0 ? figure(", then %.2fx", run.speedChangeTo).c_str() : "",
                    attempt);
        if (result.skipReason.empty()) break;
        std::printf("%s: %s\n", attempt < kTries ? "starved, trying again" : "SKIP",
                    result.skipReason.c_str());
    }
    if (!result.skipReason.empty()) return false;
    const ErrorSummary errors = summarise(result.errorsMs);
    std::printf(
        "output %s, %zu clicks: position minus heard mean %+.2f ms, median %+.2f ms, spread %.2f "
        "ms, worst %+.2f ms; %lld underruns\n",
        result.output.c_str(), result.errorsMs.size(), errors.mean, errors.median, errors.spread,
        errors.worst, static_cast<long long>(result.underruns));
    if (const char* wanted = std::getenv("TUNEMARK_AUDIO_OUTPUT")) {
        check(result.output == wanted, "the player plays through " + std::string(wanted));
    }
    // About 10 clicks a second of song; at a slower speed fewer in the same time.
    const auto wantedClicks = static_cast<std::size_t>(150 * run.speed);
    check(result.errorsMs.size() >= wantedClicks,
          "clicks measured: " + std::to_string(result.errorsMs.size()));
    checkErrors(result.errorsMs, "");
    check(static_cast<double>(result.afterSeekErrorsMs.size()) >= 40 * run.speed,
          "clicks after the seeks: " + std::to_string(result.afterSeekErrorsMs.size()));
    checkErrors(result.afterSeekErrorsMs, " after the seeks");
    if (run.speedChangeTo > 0) {
        check(static_cast<double>(result.afterSpeedChangeErrorsMs.size()) >= 20 * run.speedChangeTo,
              "clicks after the change of speed: " +
                  std::to_string(result.afterSpeedChangeErrorsMs.size()));
        checkErrors(result.afterSpeedChangeErrorsMs, " after the change of speed");
    }
    checkDrift(result.afterSeekErrorsMs, result.afterSeekSinceMs, " after the seeks");
    printBySince(result.afterSeekErrorsMs, result.afterSeekSinceMs, "after the seeks");
    if (run.speedChangeTo > 0) {
        checkDrift(result.afterSpeedChangeErrorsMs, result.afterSpeedChangeSinceMs,
                   " after the change of speed");
        printBySince(result.afterSpeedChangeErrorsMs, result.afterSpeedChangeSinceMs,
                     "after the change of speed");
    }
    if (run.speed != 1.0) return true;
    // Only at normal speed can the recording be matched with the song sample by sample.
    check(result.oldAudioMs.size() == 2, "both seeks measured");
    for (double oldAudio : result.oldAudioMs) {
        check(oldAudio <= 10, figure("old audio after a seek %.2f ms, at most 10 ms", oldAudio));
    }
    check(result.heardTwiceMs.has_value(), "the pause measured");
    if (result.heardTwiceMs) {
        check(*result.heardTwiceMs <= 5,
              figure("heard twice across the pause %.2f ms, at most 5 ms", *result.heardTwiceMs));
        check(*result.skippedMs <= 5,
              figure("skipped across the pause %.2f ms, at most 5 ms", *result.skippedMs));
    }
    return true;
}

}  // namespace

int main() {
    try {
        int sinkRate = 44100;
        if (const char* rate = std::getenv("TUNEMARK_PULSE_SINK_RATE")) sinkRate = std::atoi(rate);
        bool measuredAll = true;
        for (const Run& run : kRuns) measuredAll = measure(run, sinkRate) && measuredAll;
        if (!measuredAll && failures == 0) return kSkipped;
    } catch (const std::exception& error) {
        std::printf("FAIL: %s\n", error.what());
        return 1;
    }
    return failures == 0 ? 0 : 1;
}
