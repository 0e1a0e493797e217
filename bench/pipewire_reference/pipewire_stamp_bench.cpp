// The stamps' PipeWire row judged twice: the stamp run of the tests (Space presses to the
// window's grid while the click track plays, its PulseAudio-protocol recorder the reference),
// and beside it a native recorder of the same monitor on PipeWire's own clock, checked by
// pulses. Run under bench/with_pipewire_server.sh (bench/run-pipewire-reference-bench.sh does).
// Usage: pipewire_stamp_bench LABEL [SPEED]
#include <QApplication>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <string>
#include <thread>

#include "audio/audio_test_support.h"
#include "audio/heard_time/click_track.h"
#include "audio/heard_time/monitor_recorder.h"
#include "audio/heard_time/stamp_heard.h"
#include "audio/heard_time/stamp_run.h"
#include "pipewire_reference/pw_probe_player.h"
#include "pipewire_reference/pw_reference_recorder.h"

namespace {

// Both native streams are opened at this rate, and the clicks' onsets are turned into microseconds
// with it, so the recorder and the analysis must keep using the same value.
constexpr int kGraphRate = 48000;

// Prints one table row for one reference. An empty list returns early with a shorter row, so the
// summary is taken over at least one press. The shares within 10 and 6 come as fractions and are
// scaled here: 0.95 prints as 95.0 %.
void printRow(const std::string& label, double speed, const char* tags, const char* reference,
              const std::vector<double>& errorsMs, const std::string& note) {
    if (errorsMs.empty()) {
        std::printf("| %s | %.2fx | %s | %s | no presses measured | %s |\n", label.c_str(), speed,
                    tags, reference, note.c_str());
        return;
    }
    const StampSummary s = summariseStamps(errorsMs);
    std::printf("| %s | %.2fx | %s | %s | %zu | %+.2f | %+.2f | %.1f %% | %.1f %% | %s |\n",
                label.c_str(), speed, tags, reference, errorsMs.size(), s.median, s.mean,
                100 * s.within10, 100 * s.within6, note.c_str());
}

}  // namespace

// Each tag precision gets a run of its own with fresh recorders and its own calibration, and
// yields two rows: the run's own errors, then the same presses against the native recording.
int main(int argc, char** argv) {
    QApplication application(argc, argv);
    const std::string label = argc > 1 ? argv[1] : "PipeWire";
    const double speed = argc > 2 ? std::atof(argv[2]) : 1.0;
    const std::pair<core::TagPrecision, const char*> precisions[] = {
        {core::TagPrecision::Hundredths, "0.01 s"}, {core::TagPrecision::Milliseconds, "0.001 s"}};
    try {
        for (const auto& [precision, name] : precisions) {
            TempDir folder;
            // Opened before the probe and kept through the stamp run, so one calibration serves
            // the whole recording. The buffer holds 240 s, which is 11,520,000 samples; blocks
            // beyond that are dropped and show up in the gaps.
            PwReferenceRecorder native("measure", kGraphRate, 240);
            // The run's own recorder shrinks the graph's block with its short fragments; one like
            // it holds the block there from before the pulses, since the monitor is a block late.
            MonitorRecorder holdsTheBlock(44100);
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            PwReferenceRecorder::Calibration calibration;
            {
                // The inner scope closes the probe's stream before the stamps are measured, so
                // that its node is not in the graph during the run. It must follow the recorder's
                // start, or the pulses would not be recorded.
                PwProbePlayer probe("measure", kGraphRate);
                probe.play(6, 120);
                // Has to come before recordingOffset() below, which uses the lag found here in
                // place of the reported delay.
                calibration = native.calibrate(probe.presentedNs());
            }
            StampRunSettings settings;
            settings.precision = precision;
            settings.speed = speed;
            const StampRunResult result = measureStamps(settings, folder.path(""));
            // Stops the process callback, so that the samples, blocks and gaps read below all
            // describe the same finished recording.
            native.finish();
            holdsTheBlock.finish();

            char note[400];
            std::snprintf(note, sizeof(note), "%s%s%zu stamps; heard to received %+.1f ms",
                          result.skipReason.c_str(), result.skipReason.empty() ? "" : "; ",
                          result.errorsMs.size(), result.heardToReceivedMedianMs);
            // The note is copied into a string for the call, so the buffer can be filled again for
            // the second row.
            printRow(label, speed, name, "PulseAudio-protocol recorder", result.errorsMs, note);

            // The same presses against the native recording.
            const PwReferenceRecorder::Offset offset = native.recordingOffset();
            const std::vector<float> recording = native.samples();
            // Captures nothing, so the speed travels through the context pointer. The position
            // argument is ignored because one speed holds for the whole run.
            const auto constantSpeed = [](const void* context, int64_t) {
                return *static_cast<const double*>(context);
            };
            std::vector<HeardSongTime> clicks;
            for (const HeardClick& click :
                 findClicks(recording, kGraphRate, constantSpeed, &speed)) {
                if (click.number < 0) continue;
                // From a place in the recording to PipeWire's clock: onset 96000 is 2,000,000 us,
                // and with an offset of -5,000,000 us it was heard at 7,000,000 us. Click 3 stands
                // for 350 ms of the song.
                clicks.push_back({click.onset * 1'000'000 / kGraphRate - offset.medianUs,
                                  50.0 + 100.0 * click.number});  // the track's onsets
            }
            std::vector<double> errorsMs;
            for (const StampRunResult::Stamped& stamp : result.stamped) {
                // A press without a heard time is left out, so this row can count fewer presses
                // than the one above. A positive error means that the stamp lies later in the song
                // than what was heard.
                if (const auto heardMs = songTimeHeardAt(clicks, stamp.atUs, speed))
                    errorsMs.push_back(stamp.stampMs - *heardMs);
            }
            std::snprintf(note, sizeof(note),
                          "block %lld samples, monitor heard %+.2f ms from its cycle by %d pulses "
                          "(spread %.3f ms); clock steady to %.0f us; %lld gaps",
                          static_cast<long long>(recording.empty() || native.blocks().empty()
                                                     ? 0
                                                     : native.blocks().back().frames),
                          static_cast<double>(calibration.lagNs) / 1e6, calibration.pulses,
                          static_cast<double>(calibration.spreadNs) / 1e6, offset.spreadUs,
                          static_cast<long long>(native.gaps()));
            printRow(label, speed, name, "PipeWire clock (native)", errorsMs, note);
            // Puts the finished rows out before the next precision's long run, even when the
            // output goes to a pipe or a file.
            std::fflush(stdout);
        }
    } catch (const std::exception& error) {
        std::printf("| %s | %.2fx | failed: %s |\n", label.c_str(), speed, error.what());
        return 1;
    }
    return 0;
}
