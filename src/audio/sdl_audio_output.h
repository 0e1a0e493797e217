#pragma once

#include <cstddef>
#include <cstdint>

#include "audio/audio_output.h"
#include "audio/heard_position.h"

// An open SDL output device (SDL converts to whatever the hardware wants). Used where no sound
// server answers, and headless with SDL's dummy and disk drivers. Opening starts SDL's audio
// subsystem and closing ends it, so nothing of the device is held while no clip plays. SDL
// cannot tell when a sample is heard: the position is estimated from the callbacks' times.
class SdlAudioOutput final : public AudioOutput {
public:
    // Throws AudioError when there is no usable device.
    SdlAudioOutput(int sampleRate, int channels, Callback callback, void* userData);
    ~SdlAudioOutput() override;
    SdlAudioOutput(const SdlAudioOutput&) = delete;
    SdlAudioOutput& operator=(const SdlAudioOutput&) = delete;

    const char* name() const override { return "sdl"; }
    void resume() override;
    void lock() override;
    void unlock() override;
    void restartAt(int64_t frame) override;
    // SDL cannot hold back what it was handed: the callback plays silence while paused.
    bool pause() override { return false; }
    void unpause() override {}
    int64_t heardFrame() override;
    // SDL plays silence where the callback is late, and does not tell.
    int64_t underruns() override { return 0; }

private:
    static void fill(void* self, unsigned char* stream, int bytes) noexcept;

    uint32_t device_ = 0;
    int channels_ = 0;
    Callback callback_;
    void* userData_;
    HeardPosition heard_;
    int64_t handedEnd_ = 0;
};
