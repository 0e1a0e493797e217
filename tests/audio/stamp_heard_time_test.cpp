// Stamps against what is heard, on a private PulseAudio server (started by with_pulse_server.sh):
// Space presses sent to the window's grid at recorded instants while a click track plays, each
// stamp compared with the song time heard at its instant. Exits 0 when the figures hold, 1 when
// not, 77 (skipped) when the machine was too loaded to measure.
#include <QApplication>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

#include "audio/audio_test_support.h"
#include "audio/heard_time/stamp_run.h"

namespace {

constexpr int kSkipped = 77;
// A run the machine starved is tried again this often before it may be skipped.
constexpr int kTries = 3;

int failures = 0;

void check(bool ok, const std::string& what) {
    std::printf("%s  %s\n", ok ? "ok  " : "FAIL", what.c_str());
    if (!ok) ++failures;
}

std::string figure(const char* format, double value) {
    char text[96];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// The limits per precision: the median within `medianMs` of 0 and 95 % of the stamps within
// `mostMs`. Rounding to hundredths alone spreads a stamp by up to 5 ms.
struct Limits {
    core::TagPrecision precision;
    const char* name;
    double medianMs;
    double mostMs;
};
constexpr Limits kLimits[] = {{core::TagPrecision::Hundredths, "0.01 s tags", 5, 10},
                              {core::TagPrecision::Milliseconds, "0.001 s tags", 3, 6}};

// Returns false where the machine was too loaded to measure.
bool measure(const Limits& limits, int sinkRate) {
    StampRunResult result;
    for (int attempt = 1; attempt <= kTries; ++attempt) {
        TempDir folder;
        StampRunSettings settings;
        settings.precision = limits.precision;
        settings.sinkRate = sinkRate;
        result = measureStamps(settings, folder.path(""));
        std::printf("-- %s, try %d\n", limits.name, attempt);
        if (result.skipReason.empty()) break;
        std::printf("%s: %s\n", attempt < kTries ? "starved, trying again" : "SKIP",
                    result.skipReason.c_str());
    }
    if (!result.skipReason.empty()) return false;
    const StampSummary stamps = summariseStamps(result.errorsMs);
    const double most = limits.mostMs == 10 ? stamps.within10 : stamps.within6;
    std::printf(
        "output %s, %zu presses: stamp minus heard median %+.2f ms, mean %+.2f ms; %.1f %% within "
        "10 ms, %.1f %% within 6 ms; longest press handled in %.0f us\n",
        result.output.c_str(), result.errorsMs.size(), stamps.median, stamps.mean,
        100 * stamps.within10, 100 * stamps.within6, result.longestPressUs);
    std::printf("   errors (ms):");
    for (double error : result.errorsMs) std::printf(" %+.1f", error);
    std::printf("\n");
    if (const char* wanted = std::getenv("TUNEMARK_AUDIO_OUTPUT"))
        check(result.output == wanted, "the player plays through " + std::string(wanted));
    check(result.errorsMs.size() >= 50,
          "presses measured: " + std::to_string(result.errorsMs.size()));
    check(std::abs(stamps.median) <= limits.medianMs,
          figure("median %+.2f ms", stamps.median) + figure(" within %.0f ms", limits.medianMs));
    check(most >= 0.95,
          figure("%.1f %% of the stamps", 100 * most) + figure(" within %.0f ms", limits.mostMs));
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    try {
        int sinkRate = 44100;
        if (const char* rate = std::getenv("TUNEMARK_PULSE_SINK_RATE")) sinkRate = std::atoi(rate);
        bool measuredAll = true;
        for (const Limits& limits : kLimits) measuredAll = measure(limits, sinkRate) && measuredAll;
        if (!measuredAll && failures == 0) return kSkipped;
    } catch (const std::exception& error) {
        std::printf("FAIL: %s\n", error.what());
        return 1;
    }
    return failures == 0 ? 0 : 1;
}
