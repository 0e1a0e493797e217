// Word stamps against what is heard, on a private PulseAudio server (started by
// with_pulse_server.sh): a line timed word by word through the window while a click track plays,
// one Space per word a set delay after its onset is heard, and every stamp compared with that
// onset plus the delay. Exits 0 when the figures hold, 1 when not, 77 (skipped) when the machine
// was too loaded to measure.
#include <QApplication>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

#include "audio/audio_test_support.h"
#include "audio/heard_time/word_stamp_run.h"
#include "core/lyrics/lrc_lines.h"
#include "core/timing/word_times.h"

namespace {

constexpr int kSkipped = 77;
// A run the machine starved is tried again this often before it may be skipped.
constexpr int kTries = 3;
// Every word's stamp, not most of them: one word off is a word sung out of time.
constexpr double kWithinMs = 10;

int failures = 0;

void check(bool ok, const std::string& what) {
    std::printf("%s  %s\n", ok ? "ok  " : "FAIL", what.c_str());
    if (!ok) ++failures;
}

void checkStamp(const char* what, const WordStamp& stamp) {
    char text[200];
    std::snprintf(text, sizeof text,
                  "%-9s onset %4.0f ms, press %2d ms after it (came %5.1f ms after): stamp %4d "
                  "ms, heard %7.1f ms, error %+5.1f ms",
                  what, stamp.onsetMs, stamp.injectedDelayMs, stamp.pressDelayMs, stamp.stampMs,
                  stamp.expectedMs, stamp.errorMs());
    check(std::abs(stamp.errorMs()) <= kWithinMs, text);
}

struct Precision {
    core::TagPrecision precision;
    const char* name;
};
constexpr Precision kPrecisions[] = {{core::TagPrecision::Milliseconds, "0.001 s tags"},
                                     {core::TagPrecision::Hundredths, "0.01 s tags"}};

// Returns false where the machine was too loaded to measure.
bool measure(const Precision& precision, int sinkRate) {
    WordStampRunResult result;
    for (int attempt = 1; attempt <= kTries; ++attempt) {
        TempDir folder;
        WordStampRunSettings settings;
        settings.precision = precision.precision;
        settings.sinkRate = sinkRate;
        result = measureWordStamps(settings, folder.path(""));
        std::printf("-- %s, try %d\n", precision.name, attempt);
        if (result.skipReason.empty()) break;
        std::printf("%s: %s\n", attempt < kTries ? "starved, trying again" : "SKIP",
                    result.skipReason.c_str());
    }
    if (!result.skipReason.empty()) return false;
    std::printf("output %s, reaction time %d ms, longest press handled in %.0f us\n",
                result.output.c_str(), result.reactionTimeMs, result.longestPressUs);
    std::printf("   line: %s%s\n", result.lineTag.c_str(), result.timedText.c_str());
    if (const char* wanted = std::getenv("TUNEMARK_AUDIO_OUTPUT"))
        check(result.output == wanted, "the player plays through " + std::string(wanted));
    check(core::plainLyricText(result.timedText) == kTimedLineWords,
          "the line still reads its words");
    check(result.rowKeptWhileWords, "the line stays current while its words are timed");
    check(result.movedOnAtEnd, "the press for the line's end moves to the next line");
    check(!result.words.empty() && core::isTimeTag(result.lineTag) &&
              core::timeTagMs(result.lineTag) == result.words.front().stampMs,
          "the line's tag is its first word's stamp: " + result.lineTag);
    for (std::size_t i = 0; i < result.words.size(); ++i)
        checkStamp(("word " + std::to_string(i + 1)).c_str(), result.words[i]);
    checkStamp("line end", result.end);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    try {
        int sinkRate = 44100;
        if (const char* rate = std::getenv("TUNEMARK_PULSE_SINK_RATE")) sinkRate = std::atoi(rate);
        bool measuredAll = true;
        for (const Precision& precision : kPrecisions)
            measuredAll = measure(precision, sinkRate) && measuredAll;
        if (!measuredAll && failures == 0) return kSkipped;
    } catch (const std::exception& error) {
        std::printf("FAIL: %s\n", error.what());
        return 1;
    }
    return failures == 0 ? 0 : 1;
}
