// The position against what is heard, on a private PulseAudio server with a null sink (started
// by with_pulse_server.sh). Exits 0 when the figures hold, 1 when not, 77 (skipped) when the
// machine was too loaded to measure.
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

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

}  // namespace

int main() {
    try {
        TempDir folder;
        HeardTimeSettings settings;
        if (const char* rate = std::getenv("TUNEMARK_PULSE_SINK_RATE"))
            settings.sinkRate = std::atoi(rate);
        const HeardTimeResult result = measureHeardTime(settings, folder.path(""));
        if (!result.skipReason.empty()) {
            std::printf("SKIP: %s\n", result.skipReason.c_str());
            return kSkipped;
        }
        const ErrorSummary errors = summarise(result.errorsMs);
        std::printf(
            "output %s, %zu clicks: position minus heard mean %+.2f ms, spread %.2f ms, "
            "worst %+.2f ms\n",
            result.output.c_str(), result.errorsMs.size(), errors.mean, errors.spread,
            errors.worst);
        if (const char* wanted = std::getenv("TUNEMARK_AUDIO_OUTPUT")) {
            check(result.output == wanted, "the player plays through " + std::string(wanted));
        }
        check(result.errorsMs.size() >= 150,
              "clicks measured: " + std::to_string(result.errorsMs.size()));
        check(std::abs(errors.median) <= 5,
              figure("median error %+.2f ms within 5 ms", errors.median));
        check(errors.within5OfMedian >= 0.95,
              figure("%.1f %% of the errors within 5 ms of the median",
                     100 * errors.within5OfMedian));
        check(result.oldAudioMs.size() == 2, "both seeks measured");
        for (double oldAudio : result.oldAudioMs) {
            check(oldAudio <= 10,
                  figure("old audio after a seek %.2f ms, at most 10 ms", oldAudio));
        }
        check(result.heardTwiceMs.has_value(), "the pause measured");
        if (result.heardTwiceMs) {
            check(
                *result.heardTwiceMs <= 5,
                figure("heard twice across the pause %.2f ms, at most 5 ms", *result.heardTwiceMs));
            check(*result.skippedMs <= 5,
                  figure("skipped across the pause %.2f ms, at most 5 ms", *result.skippedMs));
        }
    } catch (const std::exception& error) {
        std::printf("FAIL: %s\n", error.what());
        return 1;
    }
    return failures == 0 ? 0 : 1;
}
