// The position against what is heard, as figures: plays the click track on the sound server
// given by the environment (run it under tests/audio/with_pulse_server.sh; the output under
// TUNEMARK_AUDIO_OUTPUT) and prints one line. bench/run-heard-time-bench.sh runs the settings.
//
// Usage: heard_time_bench LABEL [FIRST_PLAY_SECONDS]
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

#include "audio/audio_test_support.h"
#include "audio/heard_time/heard_time_run.h"

// Runs one heard-time measurement and reports it as a single line on standard output, with the
// label to tell the settings apart. The arguments and an optional environment variable fill the
// settings, measureHeardTime returns the error lists, and summarise condenses them. A skipped
// measurement and an exception both end with exit code 1, but the skip is printed where the
// results go and the exception on standard error.
int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: %s LABEL [FIRST_PLAY_SECONDS]\n", argv[0]);
        return 2;
    }
    const std::string label = argv[1];
    try {
        HeardTimeSettings settings;
        settings.firstPlaySeconds = argc == 3 ? std::atof(argv[2]) : 18;
        if (const char* rate = std::getenv("TUNEMARK_PULSE_SINK_RATE")) {
            settings.sinkRate = std::atoi(rate);
        }
        TempDir folder;
        const HeardTimeResult result = measureHeardTime(settings, folder.path(""));
        if (!result.skipReason.empty()) {
            std::printf("%-6s %-15s not measured: %s\n", result.output.c_str(), label.c_str(),
                        result.skipReason.c_str());
            return 1;
        }
        // Mean and spread are printed for the steady clicks; the full list adds just its worst
        // error.
        const ErrorSummary steady = summarise(result.steadyErrorsMs);
        const ErrorSummary all = summarise(result.errorsMs);
        // No newline yet: the optional parts below extend this line, and the last printf ends it.
        std::printf(
            "%-6s %-15s %3zu clicks  mean %+7.2f ms  spread %5.2f ms  worst %+7.2f ms"
            "  (all %3zu clicks: worst %+.1f ms)",
            result.output.c_str(), label.c_str(), result.steadyErrorsMs.size(), steady.mean,
            steady.spread, steady.worst, result.errorsMs.size(), all.worst);
        if (!result.oldAudioMs.empty()) {
            std::printf("  old audio after seeks:");
            for (double oldAudio : result.oldAudioMs) std::printf(" %.1f", oldAudio);
            std::printf(" ms");
        }
        if (result.underruns > 0) {
            std::printf("  %lld underruns", static_cast<long long>(result.underruns));
        }
        // This one test covers both values, so skippedMs has to be set whenever heardTwiceMs is.
        if (result.heardTwiceMs) {
            std::printf("  pause: twice %.1f ms, skipped %.1f ms", *result.heardTwiceMs,
                        *result.skippedMs);
        }
        std::printf("\n");
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s: %s\n", label.c_str(), error.what());
        return 1;
    }
    return 0;
}
