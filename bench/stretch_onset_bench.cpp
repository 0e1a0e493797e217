// Where the time stretcher puts the clicks' onsets, offline: the heard-time test's click track
// through TimeStretchStage, restarted at many song frames spread over a click's period (as a
// change of speed restarts it wherever playback is), and every click's onset in the output
// compared with where the stage's own position says it is. This is the same error the heard-time
// test measures, with no output, no clock and no threads: what is left is the stretcher's own
// onset placement.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "audio/audio_decoder.h"
#include "audio/heard_time/click_track.h"
#include "audio/heard_time/heard_time_run.h"
#include "audio/time_stretch_stage.h"

namespace {

constexpr std::size_t kCallbackFrames = 1024;
constexpr double kPlaySeconds = 4;  // as long as the test plays after a change of speed
constexpr int kRestarts = 49;       // spread over one click period

double speedOf(const void* context, int64_t) {
    return *static_cast<const double*>(context);
}

// The errors (position minus song time, ms) of the clicks heard after one restart at `from`.
std::vector<double> errorsAfterRestart(const ClickTrack& track, AudioDecoder& decoder,
                                       TimeStretchStage& stage, double speed, int64_t from) {
    decoder.seek(from);
    stage.restart();
    const auto wanted = static_cast<std::size_t>(kPlaySeconds * track.sampleRate);
    std::vector<float> output(wanted);
    std::size_t got = 0;
    while (got < wanted) {
        const std::size_t handed =
            stage.pull(decoder, output.data() + got, std::min(kCallbackFrames, wanted - got));
        if (handed == 0) break;
        got += handed;
    }
    output.resize(got);
    std::vector<double> errors;
    for (const HeardClick& click : findClicks(output, track.sampleRate, speedOf, &speed)) {
        if (click.number < 0 || click.number >= static_cast<int>(track.clickFrames.size()))
            continue;
        const double position =
            static_cast<double>(from) + static_cast<double>(click.onset) * speed;
        const double song = static_cast<double>(track.clickFrames[std::size_t(click.number)]);
        if (song < static_cast<double>(from)) continue;  // cut by the restart
        errors.push_back((position - song) * 1000.0 / track.sampleRate);
    }
    return errors;
}

}  // namespace

int main() {
    const ClickTrack track = makeClickTrack(44100, 50);
    const auto path = std::filesystem::temp_directory_path() / "stretch_onset_bench_clicks.wav";
    writeWav(path.string(), track);
    auto decoder = openAudioDecoder(path.string());
    const int64_t period = track.clickFrames[1] - track.clickFrames[0];
    for (double speed : {0.5, 0.75}) {
        TimeStretchStage stage(track.sampleRate, 1, speed);
        std::vector<double> all;
        std::vector<double> runWithin;
        int runsBelow95 = 0;
        double worstRun = 1;
        for (int r = 0; r < kRestarts; ++r) {
            // Restarts spread over one click period, each at another place in the song.
            const int64_t from = track.clickFrames[static_cast<std::size_t>(100 + 3 * r)] -
                                 period / 2 + period * r / kRestarts;
            const std::vector<double> errors =
                errorsAfterRestart(track, *decoder, stage, speed, from);
            const ErrorSummary summary = summarise(errors);
            all.insert(all.end(), errors.begin(), errors.end());
            if (summary.within5OfMedian < 0.95) ++runsBelow95;
            worstRun = std::min(worstRun, summary.within5OfMedian);
            if (std::getenv("STRETCH_ONSET_DETAIL")) {
                std::printf(
                    "  %.2fx restart at +%5.1f ms of the period: median %+.2f, within 5: %.1f %%, "
                    "worst %+.2f:",
                    speed, double((from - track.clickFrames[0]) % period) * 1000 / 44100,
                    summary.median, 100 * summary.within5OfMedian, summary.worst);
                for (double e : errors) std::printf(" %+.1f", e);
                std::printf("\n");
            }
        }
        const ErrorSummary summary = summarise(all);
        std::printf(
            "%.2fx: %zu clicks after %d restarts: median %+.2f ms, spread %.2f ms, worst %+.2f ms, "
            "%.1f %% within 5 ms of the median; %d restarts below 95 %% (lowest %.1f %%)\n",
            speed, all.size(), kRestarts, summary.median, summary.spread, summary.worst,
            100 * summary.within5OfMedian, runsBelow95, 100 * worstRun);
    }
    std::filesystem::remove(path);
    return 0;
}
