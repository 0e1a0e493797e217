// The engine's position against what is heard on PipeWire, by PipeWire's own clock: plays the
// click track through the real player (PipeWire's PulseAudio server) while a native stream records
// the null sink's monitor, polls the position every 2 ms and compares it click by click with the
// song time heard. With --pulse-recorder the PulseAudio-protocol recorder of the tests records
// beside it, so that both references judge the same run. Run under bench/with_pipewire_server.sh
// (bench/run-pipewire-reference-bench.sh does).
// Usage: pipewire_heard_time_bench LABEL [SECONDS] [--pulse-recorder]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "audio/heard_time/click_track.h"
#include "audio/heard_time/heard_time_run.h"
#include "audio/heard_time/heard_time_session.h"
#include "audio/heard_time/monitor_recorder.h"
#include "audio/real_audio_player.h"
#include "pipewire_reference/pw_probe_player.h"
#include "pipewire_reference/pw_reference_recorder.h"

HeardTimeResult analyseHeardTime(const HeardTimeSession& session);

namespace {

constexpr int kGraphRate = 48000;

int64_t nowUs() {
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

int64_t median(std::vector<int64_t> values) {
    if (values.empty()) return 0;
    std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
    return values[values.size() / 2];
}

// Position minus song time heard at each click that its neighbour confirms (the next click
// exactly 100 ms on), from the poll made at most 5 ms before it. Unlike the test's analysis it goes
// on past a dropout (a starved recorder or player on a loaded machine), which it only notes.
std::vector<double> clickErrors(const HeardTimeSession& session, int64_t fromUs, int64_t toUs) {
    std::vector<double> errors;
    const std::vector<HeardClick> found =
        findClicks(session.recording, session.recordingRate, nullptr, nullptr);
    const int64_t spacing = session.recordingRate / 10;
    for (std::size_t i = 0; i + 1 < found.size(); ++i) {
        const HeardClick& click = found[i];
        const HeardClick& next = found[i + 1];
        if (click.number < 0 || next.number != click.number + 1 ||
            std::abs(next.onset - click.onset - spacing) > 3)
            continue;
        const int64_t heardUs =
            click.onset * 1'000'000 / session.recordingRate - session.recordingOffsetUs;
        if (heardUs < fromUs || heardUs >= toUs) continue;
        const auto poll =
            std::upper_bound(session.polls.begin(), session.polls.end(), heardUs,
                             [](int64_t time, const PositionPoll& p) { return time < p.timeUs; });
        if (poll == session.polls.begin() || heardUs - (poll - 1)->timeUs > 5000) continue;
        const double position =
            (poll - 1)->positionMs + static_cast<double>(heardUs - (poll - 1)->timeUs) / 1000;
        errors.push_back(position - (50.0 + 100.0 * click.number));
    }
    return errors;
}

void printRow(const std::string& label, const char* reference, const HeardTimeSession& session,
              const std::string& note) {
    // Steady play: 300 ms after the start, up to the stop.
    const std::vector<double> errors =
        clickErrors(session, session.events.front().timeUs + 300'000, session.events.back().timeUs);
    const HeardTimeResult checked = analyseHeardTime(session);
    const std::string whole = checked.skipReason.empty() ? "whole" : checked.skipReason;
    if (errors.empty()) {
        std::printf("| %s | %s | no clicks | %s; %s |\n", label.c_str(), reference, whole.c_str(),
                    note.c_str());
        return;
    }
    const ErrorSummary s = summarise(errors);
    std::printf("| %s | %s | %zu | %+.2f | %+.2f | %.2f | %+.2f | %s; %s |\n", label.c_str(),
                reference, errors.size(), s.median, s.mean, s.spread, s.worst, whole.c_str(),
                note.c_str());
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s LABEL [SECONDS] [--pulse-recorder]\n", argv[0]);
        return 2;
    }
    const std::string label = argv[1];
    double seconds = 12;
    bool pulseRecorder = false;
    for (int i = 2; i < argc; ++i) {
        if (std::strcmp(argv[i], "--pulse-recorder") == 0)
            pulseRecorder = true;
        else
            seconds = std::atof(argv[i]);
    }
    try {
        const ClickTrack track = makeClickTrack(44100, static_cast<int>(seconds) + 10);
        // The test support's folder type clashes with the heard-time session's poll type.
        const std::string path = (std::filesystem::temp_directory_path() /
                                  ("tunemark-pipewire-clicks-" + std::to_string(nowUs()) + ".wav"))
                                     .string();
        writeWav(path, track);
        struct Remove {
            std::string path;
            ~Remove() { std::filesystem::remove(path); }
        } remove{path};

        PwReferenceRecorder native("measure", kGraphRate, static_cast<int>(seconds) + 20);
        // The other recorder first: its short fragments shrink the graph's block, and the
        // monitor's block is heard a block late, so the pulses must see the block of the run.
        std::unique_ptr<MonitorRecorder> pulse;
        if (pulseRecorder) pulse = std::make_unique<MonitorRecorder>(44100);
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        PwReferenceRecorder::Calibration calibration;
        {
            PwProbePlayer probe("measure", kGraphRate);
            probe.play(6, 120);
            calibration = native.calibrate(probe.presentedNs());
        }
        RealAudioPlayer player;
        player.load(path);

        std::vector<PositionPoll> polls;
        std::vector<int64_t> pulseOffsets;
        const auto pollFor = [&](double s) {
            const int64_t end = nowUs() + static_cast<int64_t>(s * 1e6);
            while (nowUs() < end) {
                if (pulse) {
                    const int64_t before = nowUs();
                    const auto streamUs = pulse->streamTimeUs();
                    const int64_t after = nowUs();
                    if (streamUs && after - before < 500)
                        pulseOffsets.push_back(*streamUs - (before + after) / 2);
                }
                polls.push_back({nowUs(), player.position()});
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
        };
        pollFor(0.3);
        std::vector<TransportEvent> events;
        events.push_back({TransportEvent::Kind::Start, nowUs(), 1.0});
        player.start();
        pollFor(seconds);
        const int64_t underruns = player.outputUnderruns();
        events.push_back({TransportEvent::Kind::Stop, nowUs(), 1.0});
        player.stop();
        pollFor(0.2);
        native.finish();

        HeardTimeSession session;
        session.track = &track;
        session.polls = polls;
        session.events = events;

        // PipeWire's clock.
        const PwReferenceRecorder::Offset offset = native.recordingOffset();
        const std::vector<PwReferenceRecorder::Block> blocks = native.blocks();
        std::vector<int64_t> quanta, delays, buffered;
        bool otherRate = false;
        for (const auto& block : blocks) {
            quanta.push_back(block.frames);
            delays.push_back(block.delay);
            buffered.push_back(block.buffered);
            if (block.graphRate != static_cast<uint32_t>(kGraphRate)) otherRate = true;
        }
        session.recordingRate = kGraphRate;
        session.recording = native.samples();
        session.recordingOffsetUs = offset.medianUs;
        // A missed cycle is silence at its own place: the analysis finds it as a dropout.
        session.recordingHadHoles = native.overflowed();
        char note[512];
        std::snprintf(
            note, sizeof(note),
            "block %lld, delay %lld, resampler %lld samples; monitor heard %+.2f ms from its "
            "cycle by %d pulses (spread %.3f ms); clock steady to %.0f us over "
            "%lld blocks; %lld gaps%s; %lld underruns",
            static_cast<long long>(median(quanta)), static_cast<long long>(median(delays)),
            static_cast<long long>(median(buffered)), static_cast<double>(calibration.lagNs) / 1e6,
            calibration.pulses, static_cast<double>(calibration.spreadNs) / 1e6, offset.spreadUs,
            static_cast<long long>(offset.blocks), static_cast<long long>(native.gaps()),
            otherRate ? "; graph not at 48 kHz" : "", static_cast<long long>(underruns));
        printRow(label, "PipeWire clock (native)", session, note);

        if (pulse) {
            session.recordingHadHoles = pulse->hadHoles();
            session.recordingOffsetUs = median(pulseOffsets);
            session.recordingRate = 44100;
            session.recording = pulse->finish();
            printRow(label, "PulseAudio-protocol recorder", session, "");
        }
    } catch (const std::exception& error) {
        std::printf("| %s | failed: %s |\n", label.c_str(), error.what());
        return 1;
    }
    return 0;
}
