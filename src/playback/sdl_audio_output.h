#pragma once

#include <cstddef>
#include <cstdint>

// An open SDL output device at a given rate and channel count, taking 32-bit float frames from a
// callback on SDL's audio thread (SDL converts to whatever the hardware wants). Opening starts
// SDL's audio subsystem and closing ends it, so nothing of the device is held while no clip
// plays. The device starts silent; resume() starts the callback.
class SdlAudioOutput {
public:
    // Fills `frames` frames at `out`; runs with the device locked.
    using Callback = void (*)(void* userData, float* out, std::size_t frames) noexcept;

    // Throws AudioError when there is no usable device.
    SdlAudioOutput(int sampleRate, int channels, Callback callback, void* userData);
    ~SdlAudioOutput();
    SdlAudioOutput(const SdlAudioOutput&) = delete;
    SdlAudioOutput& operator=(const SdlAudioOutput&) = delete;

    // Frames per callback: what is in the device's hands at a time.
    int64_t bufferFrames() const { return bufferFrames_; }

    void resume();

    // Excludes the callback, for std::unique_lock.
    void lock();
    void unlock();

private:
    static void fill(void* self, unsigned char* stream, int bytes) noexcept;

    uint32_t device_ = 0;
    int channels_ = 0;
    int64_t bufferFrames_ = 0;
    Callback callback_;
    void* userData_;
};
