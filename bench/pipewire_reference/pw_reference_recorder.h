#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "pipewire_reference/pw_mono_stream.h"

// A reference for what is heard on PipeWire, read from PipeWire's own clock: records a sink's
// monitor through a native stream (no PulseAudio protocol in between) at the graph's rate, and
// notes for every buffer the graph cycle's monotonic time, position and delay. The sink is a
// follower of the graph's driver without a device behind it: the cycle that hands it a block of
// audio is the moment that block begins to be heard, and its monitor hands the same block on in
// the same cycle. So sample i of a buffer was heard at the cycle's time, less the delay PipeWire
// reports from the sink to this stream, plus i samples.
class PwReferenceRecorder {
public:
    // Records `sinkName`'s monitor, mono float at `rate` (the graph's rate: nothing resampled).
    // Throws std::runtime_error where PipeWire cannot be reached or the stream fails.
    PwReferenceRecorder(const std::string& sinkName, int rate, int maxSeconds);
    ~PwReferenceRecorder();
    PwReferenceRecorder(const PwReferenceRecorder&) = delete;
    PwReferenceRecorder& operator=(const PwReferenceRecorder&) = delete;

    struct Block {
        int64_t firstSample;  // index in the recording
        int64_t frames;
        int64_t cycleNs;  // pw_time.now: the graph cycle's start, CLOCK_MONOTONIC
        uint64_t ticks;   // pw_time.ticks: the graph clock's position then
        int64_t delay;    // pw_time.delay, in samples of the graph's rate
        int64_t buffered;
        uint32_t graphRate;  // pw_time.rate's denominator
    };

    // Stops recording; the blocks and samples stay readable.
    void finish();
    std::vector<float> samples() const;
    std::vector<Block> blocks() const;
    int rate() const { return rate_; }
    // Blocks whose graph position did not follow on from the one before (a cycle missed: silence
    // stands in for it), and samples that did not fit.
    int64_t gaps() const;
    bool overflowed() const { return overflow_.load(); }

    // Finds pulses played at the given instants (PwProbePlayer) in what was recorded so far and
    // learns from them when a monitor block was heard against its cycle's time. Returns how many
    // were found and the spread of what they say (nanoseconds); without it a block counts as
    // heard at its cycle's time less the reported delay.
    struct Calibration {
        int pulses = 0;
        int64_t lagNs = 0;     // heard = cycle time + lag + the sample's place in the block
        int64_t spreadNs = 0;  // largest minus smallest over the pulses
    };
    Calibration calibrate(const std::vector<int64_t>& presentedNs);

    // The recording's sample n was heard at n / rate seconds minus this, on the steady clock
    // (microseconds): the median over the blocks, and how far the blocks stray from it.
    struct Offset {
        int64_t medianUs = 0;
        double spreadUs = 0;  // the largest distance of a block from the median
        int64_t blocks = 0;
    };
    Offset recordingOffset() const;

    // The stream's process callback, on PipeWire's real-time thread.
    static void onProcessFor(void* self);

private:
    void process();

    int rate_;
    PwMonoStream pw_;
    std::unique_ptr<float[]> samples_;
    std::unique_ptr<Block[]> blocks_;
    int64_t capacity_;
    int64_t blockCapacity_;
    uint64_t firstTicks_ = 0;
    bool calibrated_ = false;
    int64_t lagNs_ = 0;
    std::atomic<int64_t> sampleCount_{0};
    std::atomic<int64_t> blockCount_{0};
    std::atomic<bool> overflow_{false};
};
