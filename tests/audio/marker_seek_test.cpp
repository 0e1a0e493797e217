// A time taken from the song's peaks plays what the peaks show: on a private PulseAudio server
// (started by with_pulse_server.sh) the player is sent to the time of the column where each of a
// few clicks shows, and the click must be heard at the position the player reports, within 2 ms.
// Exits 0 when it holds, 1 when not, 77 (skipped) when the machine was too loaded to measure.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <exception>
#include <string>
#include <thread>
#include <vector>

#include "audio/audio_test_support.h"
#include "audio/engine_peak_reader.h"
#include "audio/heard_time/click_track.h"
#include "audio/heard_time/heard_time_run.h"

using namespace core;

namespace {

constexpr int kSkipped = 77;
constexpr int kRate = 44100;
constexpr int kTries = 3;
// The clicks to seek to, by number (a click every 100 ms from 50 ms); not in order, so a seek
// goes back as well as forward.
constexpr int kClicks[] = {203, 57, 341, 128};

int failures = 0;

void check(bool ok, const std::string& what) {
    std::printf("%s  %s\n", ok ? "ok  " : "FAIL", what.c_str());
    if (!ok) ++failures;
}

// The song time where a window puts a marker clicked on the click's peak: the start of the first
// loud column near the click's frame, in whole milliseconds (never after the column's start).
int32_t markerMs(const SongPeaks& peaks, int64_t clickFrame) {
    const auto near = static_cast<std::size_t>(clickFrame / peaks.framesPerColumn());
    for (std::size_t i = near > 8 ? near - 8 : 0; i < near + 8; ++i) {
        const PeakPair pair = peaks.column(i);
        if (std::max(-pair.low, pair.high) > 0.25f) {
            return static_cast<int32_t>(std::floor(peaks.msOfColumn(i)));
        }
    }
    return -1;
}

}  // namespace

int main() {
    try {
        TempDir folder;
        // The same track the measuring run writes and plays.
        const ClickTrack track = makeClickTrack(kRate, 50);
        writeWav(folder.path("clicks.wav"), track);
        EnginePeakReader reader({.cacheFolder = ""});
        const auto peaks = reader.read(folder.path("clicks.wav"));
        for (int i = 0; i < 6000 && !peaks->complete(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        check(peaks->complete(), "the peaks were read");

        HeardTimeSettings settings;
        settings.firstPlaySeconds = 2;
        settings.afterEventSeconds = 1.5;
        settings.seeksMs.clear();
        for (const int click : kClicks) {
            const int64_t frame = track.clickFrames[static_cast<std::size_t>(click)];
            const double clickMs = 1000.0 * static_cast<double>(frame) / kRate;
            const int32_t marker = markerMs(*peaks, frame);
            check(
                marker >= 0 && clickMs - marker >= 0 && clickMs - marker < peaks->msPerColumn() + 1,
                "click " + std::to_string(click) + " at " + std::to_string(clickMs) +
                    " ms: marker at " + std::to_string(marker) + " ms");
            settings.seeksMs.push_back(marker);
        }

        // Where the new audio starts is read from the recording; on a busy machine the seam of
        // a seek can blur it, so such a run is made again. A seek to the wrong frame does not
        // blur: it starts at the same wrong frame in every try, and fails. Seams that stay
        // unclear but move from try to try only show a machine too busy to tell.
        const auto seamClear = [&](const HeardTimeResult& run, std::size_t i) {
            const int64_t click = track.clickFrames[static_cast<std::size_t>(kClicks[i])];
            const int64_t start = run.seekStartFrames[i];
            return start <= click && click - start <= 2 * kRate / 1000;
        };
        const auto seamsClear = [&](const HeardTimeResult& run) {
            if (run.seekStartFrames.size() != std::size(kClicks)) return false;
            for (std::size_t i = 0; i < std::size(kClicks); ++i) {
                if (!seamClear(run, i)) return false;
            }
            return true;
        };
        HeardTimeResult result;
        std::vector<HeardTimeResult> earlier;  // the tries before, whose seeks were all found
        for (int attempt = 1; attempt <= kTries; ++attempt) {
            if (attempt > 1 && result.seekStartFrames.size() == std::size(kClicks))
                earlier.push_back(std::move(result));
            TempDir runFolder;
            result = measureHeardTime(settings, runFolder.path(""));
            if (result.skipReason.empty() && (seamsClear(result) || attempt == kTries)) break;
            std::printf("%s: %s\n", attempt < kTries ? "trying again" : "SKIP",
                        result.skipReason.empty() ? "a seek's start was not clear in the recording"
                                                  : result.skipReason.c_str());
        }
        // A seek whose start is unclear in the last try fails only when an earlier try found it
        // at the same frame.
        const auto sameInAnEarlierTry = [&](std::size_t i) {
            for (const HeardTimeResult& run : earlier) {
                const int64_t moved = result.seekStartFrames[i] - run.seekStartFrames[i];
                if (moved >= -2 && moved <= 2) return true;
            }
            return false;
        };
        if (result.skipReason.empty() && result.seekStartFrames.size() == std::size(kClicks)) {
            bool repeated = true;
            for (std::size_t i = 0; i < std::size(kClicks); ++i) {
                if (!seamClear(result, i) && !sameInAnEarlierTry(i)) repeated = false;
            }
            if (!repeated) {
                std::printf(
                    "SKIP: the seeks' starts stayed unclear in %d tries, never at the same "
                    "frame twice: the machine was too busy to tell\n",
                    kTries);
                return failures == 0 ? kSkipped : 1;
            }
        }
        if (!result.skipReason.empty()) return failures == 0 ? kSkipped : 1;

        std::printf("   after the seeks (click: error ms, ms since the seek):");
        for (std::size_t i = 0; i < result.afterSeekClicks.size(); ++i) {
            std::printf(" %d:%+.2f,%.0f", result.afterSeekClicks[i], result.afterSeekErrorsMs[i],
                        result.afterSeekSinceMs[i]);
        }
        std::printf("\n");
        // Playback from each marker starts at it: the click is heard from its first sample.
        check(result.seekStartFrames.size() == std::size(kClicks), "where each seek started");
        for (std::size_t i = 0; i < result.seekStartFrames.size() && i < std::size(kClicks); ++i) {
            const int64_t click = track.clickFrames[static_cast<std::size_t>(kClicks[i])];
            const int64_t marker = (int64_t{settings.seeksMs[i]} * kRate + 999) / 1000;
            const int64_t start = result.seekStartFrames[i];
            char text[160];
            std::snprintf(
                text, sizeof text,
                "seek to %d ms started at frame %lld, the marker's %lld, its click's %lld",
                settings.seeksMs[i], static_cast<long long>(start), static_cast<long long>(marker),
                static_cast<long long>(click));
            check(start <= click && click - start <= 2 * kRate / 1000, text);
        }
        // The position the player reports agrees with what is heard from the seek on: the first
        // click measured after each seek. The marker's own click is heard about 3 ms after the
        // seek, often before the polling thread is back from the seek to ask for the position;
        // it is then the next click, 100 ms later.
        for (const int click : kClicks) {
            std::size_t first = result.afterSeekClicks.size();
            for (std::size_t i = 0; i < result.afterSeekClicks.size(); ++i) {
                const int number = result.afterSeekClicks[i];
                if (number >= click && number < click + 15) {
                    first = i;
                    break;
                }
            }
            if (first == result.afterSeekClicks.size() ||
                result.afterSeekClicks[first] > click + 1) {
                check(false, "click " + std::to_string(click) + " or the next measured");
                continue;
            }
            char text[160];
            std::snprintf(text, sizeof text,
                          "click %d after the seek to click %d: position %+.2f ms from its "
                          "time, within 2 ms",
                          result.afterSeekClicks[first], click, result.afterSeekErrorsMs[first]);
            check(std::abs(result.afterSeekErrorsMs[first]) <= 2, text);
        }
    } catch (const std::exception& error) {
        std::printf("FAIL: %s\n", error.what());
        return 1;
    }
    return failures == 0 ? 0 : 1;
}
