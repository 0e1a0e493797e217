#include "playback/real_audio_player.h"

#include <algorithm>
#include <chrono>
#include <limits>

#include "playback/audio_decoder.h"
#include "playback/sdl_audio_output.h"

namespace {

int64_t steadyNowNs() noexcept {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Holds the device's lock when a device is open; without one there is no callback to exclude.
class DeviceLock {
public:
    explicit DeviceLock(SdlAudioOutput* device) : device_(device) {
        if (device_) device_->lock();
    }
    ~DeviceLock() {
        if (device_) device_->unlock();
    }
    DeviceLock(const DeviceLock&) = delete;
    DeviceLock& operator=(const DeviceLock&) = delete;

private:
    SdlAudioOutput* device_;
};

}  // namespace

RealAudioPlayer::RealAudioPlayer() = default;

RealAudioPlayer::~RealAudioPlayer() {
    closeDevice();
}

void RealAudioPlayer::load(const std::string& path) {
    closeDevice();
    decoder_.reset();
    mode_ = Mode::NoClip;
    lengthMs_ = 0;
    decoder_ = openAudioDecoder(path);
    mode_ = Mode::Stopped;
    nextFrame_ = 0;
    stoppedAt_ = 0;
    decoderFinished_ = false;
    lengthMs_ = msForFrame(decoder_->lengthFrames());
}

void RealAudioPlayer::start() {
    if (!decoder_) throw AudioError("No audio file is loaded");
    if (mode_ == Mode::Paused) {
        pauseToggle();
        return;
    }
    if (device_) {
        // Already playing; after the end it plays again from the beginning.
        bool ended = false;
        {
            DeviceLock lock(device_.get());
            ended = endedLocked();
        }
        if (ended) seek(0);
        return;
    }
    auto device = std::make_unique<SdlAudioOutput>(decoder_->sampleRate(), decoder_->channels(),
                                                   &RealAudioPlayer::fillCallback, this);
    // The device starts silent: no callback runs before resume().
    heard_ = HeardPosition(decoder_->sampleRate(), device->bufferFrames());
    heard_.restartAt(stoppedAt_);
    mode_ = Mode::Playing;
    device_ = std::move(device);
    device_->resume();
}

void RealAudioPlayer::stop() {
    closeDevice();
    if (!decoder_) return;
    mode_ = Mode::Stopped;
    stoppedAt_ = 0;
    nextFrame_ = 0;
    decoderFinished_ = false;
    decoder_->seek(0);
}

void RealAudioPlayer::pauseToggle() {
    if (!device_) return;  // nothing is playing, so there is nothing to pause
    DeviceLock lock(device_.get());
    if (mode_ == Mode::Playing) {
        // The callback plays silence from now on. The decoder goes back to what is heard, so
        // the audio still in the device's buffer is played again on resume, not skipped.
        pausedAt_ = std::min(heard_.heardFrame(steadyNowNs()), nextFrame_);
        mode_ = Mode::Paused;
        decoder_->seek(pausedAt_);
        nextFrame_ = pausedAt_;
        decoderFinished_ = false;
    } else if (mode_ == Mode::Paused) {
        heard_.restartAt(pausedAt_);
        mode_ = Mode::Playing;
    }
}

int32_t RealAudioPlayer::position() {
    switch (mode_) {
        case Mode::NoClip:
            return 0;
        case Mode::Stopped:
            return msForFrame(stoppedAt_);
        case Mode::Paused:
            return msForFrame(pausedAt_);
        case Mode::Playing:
            break;
    }
    DeviceLock lock(device_.get());
    // At the end the clip's length, also if the decoder stopped short of it, so a clock that
    // waits for the end sees it.
    if (endedLocked()) return lengthMs_;
    return std::min(msForFrame(heard_.heardFrame(steadyNowNs())), lengthMs_);
}

int32_t RealAudioPlayer::playState() {
    switch (mode_) {
        case Mode::NoClip:
            return kPlayStateNoClip;
        case Mode::Stopped:
            return kPlayStateStopped;
        case Mode::Paused:
            return kPlayStatePaused;
        case Mode::Playing:
            break;
    }
    DeviceLock lock(device_.get());
    return endedLocked() ? kPlayStateEnded : kPlayStatePlaying;
}

int32_t RealAudioPlayer::length() {
    return lengthMs_;
}

void RealAudioPlayer::seek(int32_t ms) {
    if (!decoder_) return;
    const int64_t frame = frameForMs(std::clamp(ms, 0, lengthMs_));
    DeviceLock lock(device_.get());
    decoder_->seek(frame);
    nextFrame_ = frame;
    decoderFinished_ = false;
    switch (mode_) {
        case Mode::NoClip:
            break;
        case Mode::Stopped:
            stoppedAt_ = frame;
            break;
        case Mode::Paused:
            pausedAt_ = frame;
            break;
        case Mode::Playing:
            heard_.restartAt(frame);
            break;
    }
}

void RealAudioPlayer::fillCallback(void* self, float* out, std::size_t frames) noexcept {
    static_cast<RealAudioPlayer*>(self)->fill(out, frames);
}

void RealAudioPlayer::fill(float* out, std::size_t frames) noexcept {
    std::size_t decoded = 0;
    if (mode_ == Mode::Playing && !decoderFinished_) {
        decoded = decoder_->read(out, frames);
        if (decoded < frames) decoderFinished_ = true;
        if (decoded > 0) {
            nextFrame_ += static_cast<int64_t>(decoded);
            heard_.handed(nextFrame_, steadyNowNs());
        }
    }
    const std::size_t channels = static_cast<std::size_t>(decoder_->channels());
    std::fill(out + decoded * channels, out + frames * channels, 0.0f);
}

void RealAudioPlayer::closeDevice() {
    // Not under the lock: closing waits for the callback thread to end.
    device_.reset();
}

// Everything was decoded and its last frame has been heard.
bool RealAudioPlayer::endedLocked() {
    return decoderFinished_ && heard_.heardFrame(steadyNowNs()) >= nextFrame_;
}

int64_t RealAudioPlayer::frameForMs(int32_t ms) const {
    // Rounded up, so the position read back right after a seek is exactly `ms`.
    const int64_t rate = decoder_->sampleRate();
    const int64_t frame = (static_cast<int64_t>(ms) * rate + 999) / 1000;
    return std::min(frame, decoder_->lengthFrames());
}

int32_t RealAudioPlayer::msForFrame(int64_t frame) const {
    if (!decoder_) return 0;
    // Whole seconds and the rest apart, so no frame count overflows on the way.
    const int64_t rate = decoder_->sampleRate();
    const int64_t ms = std::min<int64_t>(frame / rate, std::numeric_limits<int32_t>::max()) * 1000 +
                       frame % rate * 1000 / rate;
    return static_cast<int32_t>(std::min<int64_t>(ms, std::numeric_limits<int32_t>::max()));
}
