#include "audio/real_audio_player.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "audio/audio_decoder.h"
#include "audio/output_format_decoder.h"

using namespace core;

namespace {

// Holds the device's lock when a device is open; without one there is no callback to exclude.
class DeviceLock {
public:
    explicit DeviceLock(AudioOutput* device) : device_(device) {
        if (device_) device_->lock();
    }
    ~DeviceLock() {
        if (device_) device_->unlock();
    }
    DeviceLock(const DeviceLock&) = delete;
    DeviceLock& operator=(const DeviceLock&) = delete;

private:
    AudioOutput* device_;
};

// The position's lock: enough to read where playback is, without waiting for the callback.
class PositionLock {
public:
    explicit PositionLock(AudioOutput* device) : device_(device) {
        if (device_) device_->lockPosition();
    }
    ~PositionLock() {
        if (device_) device_->unlockPosition();
    }
    PositionLock(const PositionLock&) = delete;
    PositionLock& operator=(const PositionLock&) = delete;

private:
    AudioOutput* device_;
};

}  // namespace

RealAudioPlayer::RealAudioPlayer()
    : openOutput_(
          [this](int sampleRate, int channels, AudioOutput::Callback callback, void* userData) {
              return outputChooser_.open(sampleRate, channels, callback, userData);
          }) {}

RealAudioPlayer::RealAudioPlayer(OutputOpener openOutput) : openOutput_(std::move(openOutput)) {}

RealAudioPlayer::~RealAudioPlayer() {
    closeDevice();
}

void RealAudioPlayer::load(const std::string& path) {
    closeDevice();
    stretch_.reset();
    decoder_.reset();
    mode_ = Mode::NoClip;
    lengthMs_ = 0;
    lengthKnown_ = false;
    decoder_ = fitForOutput(openAudioDecoder(path));
    stretch_ =
        std::make_unique<TimeStretchStage>(decoder_->sampleRate(), decoder_->channels(), speed_);
    mode_ = Mode::Stopped;
    stoppedAt_ = 0;
    moveSourceTo(0);
    refreshLength();
}

// A length that the decoder was still counting is taken once it is known.
void RealAudioPlayer::refreshLength() {
    if (lengthKnown_ || !decoder_ || !decoder_->lengthKnown()) return;
    lengthKnown_ = true;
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
    auto device = openOutput_(decoder_->sampleRate(), decoder_->channels(),
                              &RealAudioPlayer::fillCallback, this);
    // The device starts silent, and its callback gives nothing while the mode is not Playing.
    {
        DeviceLock lock(device.get());
        device_ = std::move(device);
        fillWhilePaused_ = false;
        mode_ = Mode::Playing;
        device_->restartAt(stoppedAt_);
    }
    device_->resume();
}

void RealAudioPlayer::stop() {
    closeDevice();
    if (!decoder_) return;
    mode_ = Mode::Stopped;
    stoppedAt_ = 0;
    moveSourceTo(0);
}

void RealAudioPlayer::pauseToggle() {
    if (!device_) return;  // nothing is playing, so there is nothing to pause
    DeviceLock lock(device_.get());
    if (mode_ == Mode::Playing) {
        pausedAt_ = heardSongFrameLocked();
        mode_ = Mode::Paused;
        fillWhilePaused_ = device_->pause();
    } else if (mode_ == Mode::Paused) {
        if (!fillWhilePaused_) {
            // The callback played silence while paused. Playback goes on from what was heard,
            // so the audio that was still in the device's buffer is played again, not skipped.
            moveSourceTo(pausedAt_);
            device_->restartAt(pausedAt_);
        }
        mode_ = Mode::Playing;
        device_->unpause();
    }
}

int32_t RealAudioPlayer::position() {
    endIfOutputLost();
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
    refreshLength();
    PositionLock lock(device_.get());
    const int32_t heard = msForFrame(heardSongFrameLocked());
    if (!lengthKnown_) return heard;
    // At the end the clip's length, also if the decoder stopped short of it, so a clock that
    // waits for the end sees it.
    if (endedLocked()) return lengthMs_;
    return std::min(heard, lengthMs_);
}

PlayState RealAudioPlayer::playState() {
    endIfOutputLost();
    switch (mode_) {
        case Mode::NoClip:
            return PlayState::NoClip;
        case Mode::Stopped:
            return PlayState::Stopped;
        case Mode::Paused:
            return PlayState::Paused;
        case Mode::Playing:
            break;
    }
    PositionLock lock(device_.get());
    return endedLocked() ? PlayState::Ended : PlayState::Playing;
}

int64_t RealAudioPlayer::outputUnderruns() {
    if (!device_) return 0;
    PositionLock lock(device_.get());
    return device_->underruns();
}

int32_t RealAudioPlayer::length() {
    refreshLength();
    return lengthMs_;
}

void RealAudioPlayer::seek(int32_t ms) {
    if (!decoder_) return;
    refreshLength();
    // While the length is counted, as far as it has been.
    const int32_t end = msForFrame(decoder_->lengthFrames());
    const int64_t frame = frameForMs(std::clamp(ms, 0, end));
    DeviceLock lock(device_.get());
    moveSourceTo(frame);
    switch (mode_) {
        case Mode::NoClip:
            break;
        case Mode::Stopped:
            stoppedAt_ = frame;
            break;
        case Mode::Paused:
            pausedAt_ = frame;
            // An output that keeps its audio across the pause drops it now; the other one
            // restarts from pausedAt_ on resume.
            if (fillWhilePaused_) device_->restartAt(frame);
            break;
        case Mode::Playing:
            device_->restartAt(frame);
            break;
    }
}

void RealAudioPlayer::setSpeed(double speed) {
    speed = clampSpeed(speed);
    if (speed == speed_) return;
    speed_ = speed;
    if (!stretch_) return;        // the next load makes its stage at this speed
    stretch_->prepareFor(speed);  // allocates: not while the callback is held up
    DeviceLock lock(device_.get());
    // The song frame heard, through the old speed's stretch.
    const bool playing = mode_ == Mode::Playing;
    const bool ended = playing && endedLocked();
    const int64_t heard = playing && !ended ? heardSongFrameLocked() : 0;
    stretch_->setSpeed(speed);
    // What the output holds was made at the old speed: playback starts again, at once, from the
    // song frame heard, so the position goes on without a jump.
    switch (mode_) {
        case Mode::NoClip:
            break;
        case Mode::Stopped:
            moveSourceTo(stoppedAt_);
            break;
        case Mode::Paused:
            moveSourceTo(pausedAt_);
            if (fillWhilePaused_) device_->restartAt(pausedAt_);
            break;
        case Mode::Playing:
            if (ended) {
                // Nothing is left to play at any speed: it stays at the end.
                const int64_t end = decoder_->lengthFrames();
                moveSourceTo(end);
                sourceFinished_ = true;
                device_->restartAt(end);
            } else {
                moveSourceTo(heard);
                device_->restartAt(heard);
            }
            break;
    }
}

std::size_t RealAudioPlayer::fillCallback(void* self, float* out, std::size_t frames) noexcept {
    return static_cast<RealAudioPlayer*>(self)->fill(out, frames);
}

std::size_t RealAudioPlayer::fill(float* out, std::size_t frames) noexcept {
    const bool playing = mode_ == Mode::Playing || (mode_ == Mode::Paused && fillWhilePaused_);
    if (!playing || sourceFinished_) return 0;
    const std::size_t handed = stretch_->pull(*decoder_, out, frames);
    nextFrame_.store(segmentStart_ + stretch_->sourceFramesRead());
    handedEnd_.fetch_add(static_cast<int64_t>(handed));
    // Last: whoever sees it sees everything handed before.
    if (handed < frames) sourceFinished_.store(true);
    return handed;
}

// An output whose device went away (the sound server died) plays nothing any more and its clock
// stands still: playback stops, so that no time is taken from it, with an error to show; the
// next start connects again.
void RealAudioPlayer::endIfOutputLost() {
    if (!device_) return;
    bool lost = false;
    {
        PositionLock lock(device_.get());
        lost = device_->lost();
    }
    if (!lost) return;
    stop();
    throw AudioError("Playback stopped: the connection to the sound server was lost");
}

void RealAudioPlayer::closeDevice() {
    // Not under the lock: closing waits for the callback thread to end.
    device_.reset();
}

// Decoding (and stretching) starts again at song frame `frame`, and the output's frames are
// counted from there. The caller holds the lock, or no device is open.
void RealAudioPlayer::moveSourceTo(int64_t frame) {
    decoder_->seek(frame);
    stretch_->restart();
    segmentStart_ = frame;
    handedEnd_.store(frame);
    nextFrame_.store(frame);
    sourceFinished_.store(false);
}

// The song frame being heard: the output's heard frame through the stretch, never past what was
// decoded. The position's lock is enough: the segment and the speed change under the full one.
int64_t RealAudioPlayer::heardSongFrameLocked() {
    const int64_t outputFrames = device_->heardFrame() - segmentStart_;
    return std::min(segmentStart_ + stretch_->sourceFramesFor(outputFrames), nextFrame_.load());
}

// Everything was handed and its last frame has been heard. The position's lock is enough.
bool RealAudioPlayer::endedLocked() {
    return sourceFinished_.load() && device_->heardFrame() >= handedEnd_.load();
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
