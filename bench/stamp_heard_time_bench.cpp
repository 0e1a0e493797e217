// One row of the stamps' table: Space presses sent to the window's grid at recorded instants
// while a click track plays on the sound server in use, each stamp against the song time heard
// then. Run by bench/run-stamp-bench.sh on private servers.
// Usage: stamp_heard_time_bench LABEL [SPEED]
#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

#include "audio/audio_test_support.h"
#include "audio/heard_time/stamp_run.h"

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    const std::string label = argc > 1 ? argv[1] : "default";
    const double speed = argc > 2 ? std::atof(argv[2]) : 1.0;
    int sinkRate = 44100;
    if (const char* rate = std::getenv("TUNEMARK_PULSE_SINK_RATE")) sinkRate = std::atoi(rate);
    const std::pair<core::TagPrecision, const char*> precisions[] = {
        {core::TagPrecision::Hundredths, "0.01 s"}, {core::TagPrecision::Milliseconds, "0.001 s"}};
    try {
        for (const auto& [precision, name] : precisions) {
            TempDir folder;
            StampRunSettings settings;
            settings.precision = precision;
            settings.sinkRate = sinkRate;
            settings.speed = speed;
            const StampRunResult result = measureStamps(settings, folder.path(""));
            if (result.errorsMs.empty()) {
                std::printf("| %s | %.2fx | %s | skipped: %s |\n", label.c_str(), speed, name,
                            result.skipReason.c_str());
                continue;
            }
            const StampSummary s = summariseStamps(result.errorsMs);
            std::printf(
                "| %s | %.2fx | %s | %zu | %+.2f | %+.2f | %.1f %% | %.1f %% | %.0f us | %lld | "
                "%+.1f / %+.1f ms | %s |\n",
                label.c_str(), speed, name, result.errorsMs.size(), s.median, s.mean,
                100 * s.within10, 100 * s.within6, result.longestPressUs,
                static_cast<long long>(result.underruns), result.heardToReceivedMinMs,
                result.heardToReceivedMedianMs, result.output.c_str());
        }
    } catch (const std::exception& error) {
        std::printf("| %s | %.2fx | failed: %s |\n", label.c_str(), speed, error.what());
        return 1;
    }
    return 0;
}
