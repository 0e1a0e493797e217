/*
 * Plays the click track through a real player while recording it, and hands polls, event times and
 * the recording to analyseHeardTime; summarise then condenses a list of errors. One thread does
 * both the transport calls and the polling, so the polls stay in time order, which the analysis
 * needs for its binary search. Each event is stamped just before its player call, so the time the
 * call takes counts as part of the new stretch.
 */
#include "audio/heard_time/heard_time_run.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <stdexcept>
#include <thread>

#include "audio/heard_time/heard_time_session.h"
#include "audio/heard_time/monitor_recorder.h"
#include "audio/real_audio_player.h"

using namespace core;

HeardTimeResult analyseHeardTime(const HeardTimeSession& session);

namespace {

using Clock = std::chrono::steady_clock;

int64_t nowUs() {
    return std::chrono::duration_cast<std::chrono::microseconds>(Clock::now().time_since_epoch())
        .count();
}

// Polls the player and the recorder's clock every 2 ms for `seconds`.
class Poller {
public:
    Poller(AudioPlayer& player, MonitorRecorder& recorder, HeardTimeSession& session)
        : player_(player), recorder_(recorder), session_(session) {}

    void pollFor(double seconds) {
        const int64_t end = nowUs() + static_cast<int64_t>(seconds * 1e6);
        while (nowUs() < end) {
            const int64_t before = nowUs();
            const auto streamUs = recorder_.streamTimeUs();
            const int64_t after = nowUs();
            // A reading interrupted for 500 us or more is dropped; otherwise the midpoint is at
            // most 250 us off. Before 1000, after 1040 and stream time 5020 give the offset 5020 -
            // 1020 = 4000.
            if (streamUs && after - before < 500)
                offsets_.push_back(*streamUs - (before + after) / 2);
            const int64_t polled = nowUs();
            session_.polls.push_back({polled, player_.position()});
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }

    void event(TransportEvent::Kind kind) { session_.events.push_back({kind, nowUs(), speed_}); }
    void speedEvent(double speed) {
        // Set before the event is stored, so that the event carries the new speed.
        speed_ = speed;
        event(TransportEvent::Kind::Speed);
    }
    void setSpeed(double speed) { speed_ = speed; }

    // The offset between the recorder's stream time and the steady clock: both count the same
    // monotonic clock, so the median of many readings is exact to a few microseconds.
    int64_t recordingOffsetUs() {
        if (offsets_.empty()) throw std::runtime_error("the recorder never told its timing");
        // Reorders the readings, which is harmless as only their values matter. With an even count
        // this takes the upper of the two middle ones.
        std::nth_element(offsets_.begin(), offsets_.begin() + offsets_.size() / 2, offsets_.end());
        return offsets_[offsets_.size() / 2];
    }

private:
    AudioPlayer& player_;
    MonitorRecorder& recorder_;
    HeardTimeSession& session_;
    std::vector<int64_t> offsets_;
    double speed_ = 1.0;
};

}  // namespace

HeardTimeResult measureHeardTime(const HeardTimeSettings& settings, const std::string& folder) {
    // 50 s hold 500 clicks, fewer than the 512 numbers, so no number occurs twice. The session
    // keeps a pointer to the track, which must outlive the analysis.
    const ClickTrack track = makeClickTrack(settings.fileRate, 50);
    const std::string path = folder + "/clicks.wav";
    writeWav(path, track);

    HeardTimeSession session;
    session.track = &track;
    session.recordingRate = settings.sinkRate;
    session.polls.reserve(100000);

    MonitorRecorder recorder(settings.sinkRate);
    RealAudioPlayer player;
    player.setSpeed(settings.speed);
    player.load(path);
    Poller poller(player, recorder, session);
    poller.setSpeed(settings.speed);
    poller.pollFor(0.3);  // the recorder settles

    using Kind = TransportEvent::Kind;
    poller.event(Kind::Start);
    player.start();
    const std::string output = player.outputName();
    poller.pollFor(settings.firstPlaySeconds);
    // With the default settings the song is heard from 0 to about 10 s, 30 to 34 s and 12 to 16 s,
    // then on to 20 s after the pause, well inside the track.
    for (const int32_t ms : settings.seeksMs) {
        poller.event(Kind::Seek);
        player.seek(ms);
        poller.pollFor(settings.afterEventSeconds);
    }
    poller.event(Kind::Pause);
    player.pauseToggle();
    poller.pollFor(1.0);
    poller.event(Kind::Resume);
    player.pauseToggle();
    poller.pollFor(settings.afterEventSeconds);
    if (settings.speedChangeTo > 0) {
        poller.speedEvent(settings.speedChangeTo);
        player.setSpeed(settings.speedChangeTo);
        poller.pollFor(settings.afterEventSeconds);
    }
    const int64_t underruns = player.outputUnderruns();
    // The analysis ends a playing stretch at the next event, so without this one the last stretch
    // would be lost.
    poller.event(Kind::Stop);
    player.stop();
    poller.pollFor(0.2);

    session.recordingHadHoles = recorder.hadHoles();
    session.recordingOffsetUs = poller.recordingOffsetUs();
    session.recording = recorder.finish();
    HeardTimeResult result = analyseHeardTime(session);
    result.output = output;
    result.underruns = underruns;
    return result;
}

ErrorSummary summarise(std::vector<double> errorsMs) {
    ErrorSummary summary{};
    if (errorsMs.empty()) return summary;
    const auto count = static_cast<double>(errorsMs.size());
    for (double error : errorsMs) summary.mean += error;
    summary.mean /= count;
    for (double error : errorsMs) summary.spread += (error - summary.mean) * (error - summary.mean);
    summary.spread = std::sqrt(summary.spread / count);
    // Compares by size but keeps the sign: of -8 and 3 the worst is -8.
    summary.worst = *std::max_element(errorsMs.begin(), errorsMs.end(),
                                      [](double a, double b) { return std::abs(a) < std::abs(b); });
    std::sort(errorsMs.begin(), errorsMs.end());
    const std::size_t middle = errorsMs.size() / 2;
    summary.median =
        errorsMs.size() % 2 ? errorsMs[middle] : (errorsMs[middle - 1] + errorsMs[middle]) / 2;
    const auto near = std::count_if(errorsMs.begin(), errorsMs.end(), [&](double error) {
        return std::abs(error - summary.median) <= 5.0;
    });
    summary.within5OfMedian = static_cast<double>(near) / count;
    return summary;
}
