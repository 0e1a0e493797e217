#pragma once

#include <array>
#include <cstdint>
#include <optional>

// One timing report of the sound server about a playback stream, in frames.
struct ServerTimingReport {
    int64_t queuedFrames;  // handed to the server and not yet taken into its sink
    int64_t sinkFrames;    // taken into the sink and not yet heard
    int64_t ageNs;         // how long ago the report was current
    bool playing;          // the server was taking audio from the stream
};

// Works out which song frame is being heard from the server's last timing report: the frame
// taken into the sink, moved on by the time since the report while the stream plays, less what
// the sink still holds. The server stops taking audio when the stream runs dry (an underrun, or
// the end of the song) or is corked (a pause); what the sink holds by then is still heard, so the
// position follows it until it is played out, and never runs on past what the server took
// before it stopped, whatever an older report says. Never backwards, never before the restart
// frame, never past the audio handed. Times are nanoseconds of a steady clock. Not thread-safe:
// the output calls it under its main loop's lock.
class ServerHeardPosition {
public:
    explicit ServerHeardPosition(int sampleRate) : sampleRate_(sampleRate) {}

    // A server that takes a whole block into its sink at the start of each cycle of its graph
    // and counts it taken at once (PipeWire's PulseAudio server): a report made late in a cycle
    // tells the truth, one made early is ahead by up to a block, and none tells when in the cycle
    // it was made. The reports of the same stretch of play then describe one line of frames
    // against time from above, and the lowest of them is the closest, but for a report made
    // before the server had counted a cycle just begun, which is below.
    void setTakesBlocksPerCycle(bool blocks) noexcept { blocksPerCycle_ = blocks; }

    // Playback goes on from `frame` (start, seek, a change of speed); what the server held is
    // dropped and nothing from there is handed yet.
    void restartAt(int64_t frame);
    void handed(int64_t frames) noexcept;
    int64_t handedEnd() const { return handedEnd_; }
    int64_t restartFrame() const { return restartFrame_; }

    // The server stopped taking audio at `nowNs`: the stream ran dry, or was corked.
    void stopped(int64_t nowNs) noexcept;
    // The stream was uncorked: the server takes audio again once it has enough.
    void resumed() noexcept;
    // A new report came in; reports from then on describe the stream after any stop before.
    void reportArrived() noexcept;

    // The frame heard at `nowNs` from `report` (none while the server has not told the indexes
    // after a flush or a cork); remembers it, so the next answer is never smaller.
    int64_t heardFrame(std::optional<ServerTimingReport> report, int64_t nowNs);

private:
    int64_t framesIn(int64_t ns) const;
    // The frame heard at `nowNs` by the lowest of the recent reports of this stretch of play
    // (this one, `frame` heard at `atNs`, among them), but for a stray one or two.
    int64_t lowestOfRecent(int64_t frame, int64_t atNs, int64_t nowNs);
    void forgetReports() noexcept { reportCount_ = 0; }

    struct HeardAt {
        int64_t frame;
        int64_t atNs;
    };

    int sampleRate_;
    int64_t restartFrame_ = 0;
    int64_t handedEnd_ = 0;
    bool handedSinceRestart_ = false;
    std::optional<int64_t> stoppedAtNs_;
    bool reportSinceStop_ = false;
    int64_t lastAnswer_ = 0;
    bool blocksPerCycle_ = false;
    static constexpr std::size_t kReportSlots = 64;
    std::array<HeardAt, kReportSlots> reports_{};
    std::size_t reportCount_ = 0;  // up to reports_.size(); the newest at reportNext_ - 1
    std::size_t reportNext_ = 0;
};
