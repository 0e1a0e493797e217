#pragma once

#include <cstdint>

// Works out which frame of the clip is being heard from what the audio callback handed to an
// SDL device, which cannot tell when a sample is heard: the end of the last handed block, plus
// the time since that callback, minus the output latency. The result never goes backwards, never
// passes what was handed, and reads the restart frame exactly until audio from there is heard.
// Times are nanoseconds of a steady clock. Not thread-safe: the SDL output calls it under its
// device's lock.
class HeardPosition {
public:
    HeardPosition() = default;
    HeardPosition(int sampleRate, int64_t latencyFrames)
        : sampleRate_(sampleRate), latencyFrames_(latencyFrames) {}

    // Playback goes on from `frame` (start, seek, resume); nothing from there is handed yet.
    void restartAt(int64_t frame);

    // The callback handed file frames up to `endFrame` at `nowNs`. Called from the callback:
    // no allocation, no lock.
    void handed(int64_t endFrame, int64_t nowNs) noexcept;

    // The frame heard at `nowNs`; remembers it, so the next answer is never smaller.
    int64_t heardFrame(int64_t nowNs);

private:
    int sampleRate_ = 44100;
    int64_t latencyFrames_ = 0;
    int64_t restartFrame_ = 0;
    int64_t handedEnd_ = 0;
    int64_t handedAtNs_ = 0;
    bool handedSinceRestart_ = false;
    int64_t lastAnswer_ = 0;
};
