#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "playback/audio_player.h"
#include "playback/heard_position.h"

class AudioDecoder;
class SdlAudioOutput;

// The player the application uses: decodes in the output device's callback and reports the
// position that is heard. Constructing it needs no device; start opens one at the file's rate
// and stop closes it again. Call it from one thread (the GUI's); every operation that touches
// what the callback uses holds the device's lock.
class RealAudioPlayer final : public AudioPlayer {
public:
    RealAudioPlayer();
    ~RealAudioPlayer() override;
    RealAudioPlayer(const RealAudioPlayer&) = delete;
    RealAudioPlayer& operator=(const RealAudioPlayer&) = delete;

    void load(const std::string& path) override;
    void start() override;
    void stop() override;
    void pauseToggle() override;
    int32_t position() override;
    int32_t playState() override;
    int32_t length() override;
    void seek(int32_t ms) override;

private:
    enum class Mode { NoClip, Stopped, Playing, Paused };

    static void fillCallback(void* self, float* out, std::size_t frames) noexcept;
    void fill(float* out, std::size_t frames) noexcept;

    void closeDevice();
    bool endedLocked();
    int64_t frameForMs(int32_t ms) const;
    int32_t msForFrame(int64_t frame) const;

    // Declared before the device, so the device (and its callback) ends first.
    std::unique_ptr<AudioDecoder> decoder_;
    std::unique_ptr<SdlAudioOutput> device_;

    // Shared with the callback; changed only under the device's lock while a device is open.
    Mode mode_ = Mode::NoClip;
    int64_t nextFrame_ = 0;         // the frame the decoder gives next
    bool decoderFinished_ = false;  // the decoder gave its last frame
    HeardPosition heard_;

    int64_t stoppedAt_ = 0;  // where start begins
    int64_t pausedAt_ = 0;   // the frame heard when paused, where playback resumes
    int32_t lengthMs_ = 0;
};
