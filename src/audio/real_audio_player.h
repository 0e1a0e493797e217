#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "audio/audio_output.h"
#include "audio/time_stretch_stage.h"
#include "core/songs/audio_player.h"

class AudioDecoder;

// The player the application uses: decodes (and, below speed 1, stretches) in the output's
// callback, on whichever thread the output calls it, and reports the song time that is heard.
// Constructing it needs no device; start opens an output at the file's rate and channels, mixed
// down to at most stereo at 48 kHz first (fitForOutput), on the sound server, or SDL where none
// answers; stop closes it again. Call it from one thread (the GUI's); every operation that touches
// what the callback uses holds the output's lock; reading the position holds only the position's
// lock.
class RealAudioPlayer final : public core::AudioPlayer {
public:
    // Opens the output that a Play plays through, at the file's rate and channels.
    using OutputOpener = std::function<std::unique_ptr<AudioOutput>(
        int sampleRate, int channels, AudioOutput::Callback callback, void* userData)>;

    // Plays through the sound server, or SDL where none answers (AudioOutputChooser).
    RealAudioPlayer();
    // Plays through the outputs that `openOutput` opens: tests give one whose clock they drive.
    explicit RealAudioPlayer(OutputOpener openOutput);
    ~RealAudioPlayer() override;
    RealAudioPlayer(const RealAudioPlayer&) = delete;
    RealAudioPlayer& operator=(const RealAudioPlayer&) = delete;

    void load(const std::string& path) override;
    void start() override;
    void stop() override;
    void pauseToggle() override;
    int32_t position() override;
    core::PlayState playState() override;
    int32_t length() override;
    void seek(int32_t ms) override;
    void setSpeed(double speed) override;
    double speed() override { return speed_; }

    // Which output plays: "pulse" or "sdl"; empty while none is open.
    const char* outputName() const { return device_ ? device_->name() : ""; }
    // How often the open output ran out of audio mid-song (0 where it cannot tell), for tests
    // and benchmarks.
    int64_t outputUnderruns();

private:
    enum class Mode { NoClip, Stopped, Playing, Paused };

    static std::size_t fillCallback(void* self, float* out, std::size_t frames) noexcept;
    std::size_t fill(float* out, std::size_t frames) noexcept;

    void closeDevice();
    void endIfOutputLost();
    void moveSourceTo(int64_t frame);
    int64_t heardSongFrameLocked();
    bool endedLocked();
    int64_t frameForMs(int32_t ms) const;
    int32_t msForFrame(int64_t frame) const;
    void refreshLength();

    // Declared before the device, so the device (and its callback) ends first.
    std::unique_ptr<AudioDecoder> decoder_;
    std::unique_ptr<TimeStretchStage> stretch_;
    AudioOutputChooser outputChooser_;
    OutputOpener openOutput_;
    std::unique_ptr<AudioOutput> device_;

    // Shared with the callback; changed only under the device's lock while a device is open.
    // The output counts its frames from segmentStart_, the song frame where playback last
    // (re)started; the stretch stage says which song frame an output frame stands for. The
    // callback's own results are atomic: the position reads them beside it.
    Mode mode_ = Mode::NoClip;
    int64_t segmentStart_ = 0;
    std::atomic<int64_t> handedEnd_{0};        // the output frame after the last one handed
    std::atomic<int64_t> nextFrame_{0};        // the song frame the decoder gives next
    std::atomic<bool> sourceFinished_{false};  // the last frame was handed to the output
    bool fillWhilePaused_ = false;             // the output keeps what it holds across a pause

    int64_t stoppedAt_ = 0;  // where start begins
    int64_t pausedAt_ = 0;   // the frame heard when paused, where playback resumes
    int32_t lengthMs_ = 0;   // 0 until known
    bool lengthKnown_ = false;
    double speed_ = TimeStretchStage::kNormal;
};
