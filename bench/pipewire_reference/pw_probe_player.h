#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "pipewire_reference/pw_mono_stream.h"

// Plays single-sample pulses into a sink through a native stream and notes when PipeWire says
// each is presented: the cycle's time plus the stream's delay to the device (pw_time). The
// recorder's monitor is checked against these, so that the reference rests on PipeWire's own
// account of playback rather than on how the graph orders the sink and its monitor.
class PwProbePlayer {
public:
    // Throws std::runtime_error where the stream cannot be made.
    PwProbePlayer(const std::string& sinkName, int rate);
    ~PwProbePlayer();
    PwProbePlayer(const PwProbePlayer&) = delete;
    PwProbePlayer& operator=(const PwProbePlayer&) = delete;

    // Plays `count` pulses `spacingMs` apart and waits until they are played.
    void play(int count, int spacingMs);
    // When each pulse is presented, CLOCK_MONOTONIC nanoseconds.
    std::vector<int64_t> presentedNs() const;

    static void onProcessFor(void* self);

private:
    void process();
    void close();

    int rate_;
    PwMonoStream pw_;
    std::atomic<bool> armed_{false};
    std::atomic<int> played_{0};
    static constexpr int kMaxPulses = 16;
    int64_t presented_[kMaxPulses] = {};
};
