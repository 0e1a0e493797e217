#include "audio/sdl_audio_output.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <string>

#include "core/songs/audio_player.h"

using namespace core;

namespace {

// About 40 ms per callback: small enough for a prompt start, large enough that a busy machine
// does not starve the device.
Uint16 callbackFrames(int sampleRate) {
    if (sampleRate <= 24000) return 1024;
    if (sampleRate <= 48000) return 2048;
    return 4096;
}

int64_t steadyNowNs() noexcept {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

}  // namespace

SdlAudioOutput::SdlAudioOutput(int sampleRate, int channels, Callback callback, void* userData)
    : channels_(channels), callback_(callback), userData_(userData) {
    // SDL must leave the application's signals alone, and the sound server should show a name.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_AUDIO_DEVICE_APP_NAME, "Tunemark");
    SDL_SetHint(SDL_HINT_AUDIO_DEVICE_STREAM_NAME, "Tunemark");
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        throw AudioError(std::string("No audio device: ") + SDL_GetError());
    }
    SDL_AudioSpec wanted{};
    wanted.freq = sampleRate;
    wanted.format = AUDIO_F32SYS;
    wanted.channels = static_cast<Uint8>(channels);
    wanted.samples = callbackFrames(sampleRate);
    wanted.callback = &SdlAudioOutput::fill;
    wanted.userdata = this;
    SDL_AudioSpec obtained{};
    // No changes allowed: SDL converts, so the callback always sees the file's own format.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
    if (device_ == 0) {
        const std::string reason = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        throw AudioError("No audio device: " + reason);
    }
    // One callback's worth is in the device's hands at a time.
    heard_ = HeardPosition(sampleRate, obtained.samples);
}

SdlAudioOutput::~SdlAudioOutput() {
    SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioOutput::resume() {
    SDL_PauseAudioDevice(device_, 0);
}

void SdlAudioOutput::lock() {
    SDL_LockAudioDevice(device_);
}

void SdlAudioOutput::unlock() {
    SDL_UnlockAudioDevice(device_);
}

void SdlAudioOutput::restartAt(int64_t frame) {
    // What SDL already holds cannot be taken back; the estimate waits until audio from `frame`
    // is handed.
    heard_.restartAt(frame);
    handedEnd_ = frame;
}

int64_t SdlAudioOutput::heardFrame() {
    return heard_.heardFrame(steadyNowNs());
}

void SdlAudioOutput::fill(void* self, unsigned char* stream, int bytes) noexcept {
    auto* output = static_cast<SdlAudioOutput*>(self);
    const auto channels = static_cast<std::size_t>(output->channels_);
    const std::size_t frames = static_cast<std::size_t>(bytes) / (sizeof(float) * channels);
    auto* out = reinterpret_cast<float*>(stream);
    const std::size_t filled = output->callback_(output->userData_, out, frames);
    std::fill(out + filled * channels, out + frames * channels, 0.0f);
    if (filled > 0) {
        output->handedEnd_ += static_cast<int64_t>(filled);
        output->heard_.handed(output->handedEnd_, steadyNowNs());
    }
}
