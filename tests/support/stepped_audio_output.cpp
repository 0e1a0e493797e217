/*
 * Simulates an audio device whose time moves only when a test moves it. SteppedClock turns
 * milliseconds into frames and calls play on the open output, which works in periods: it refills
 * held_ from the callback or the decoding thread, then moves what is heard from held_ to heard_.
 * The clock and its openers share one state object, which a closing output updates through the
 * function given to whenClosed.
 */
#include "support/stepped_audio_output.h"

#include <algorithm>

SteppedAudioOutput::SteppedAudioOutput(int sampleRate, int channels, Callback callback,
                                       void* userData, const SteppedOutputSettings& settings)
    : sampleRate_(sampleRate),
      channels_(static_cast<std::size_t>(channels)),
      callback_(callback),
      userData_(userData),
      settings_(settings) {
    if (settings_.decodesAhead) {
        ahead_ = std::make_unique<DecodeAhead>(callback, userData, channels_,
                                               4 * DecodeAhead::kPieceFrames,
                                               &SteppedAudioOutput::onDecoded, this);
    }
}

SteppedAudioOutput::~SteppedAudioOutput() {
    // Stopped here because kickMutex_ and kicked_, which onDecoded uses, are declared after ahead_
    // and so are destroyed before it.
    if (ahead_) ahead_->stop();
    if (closed_) closed_();
}

void SteppedAudioOutput::lock() {
    // The decoder's lock is taken before mutex_ and released after it; lockPosition takes mutex_
    // alone.
    if (ahead_) ahead_->lock();
    mutex_.lock();
}

void SteppedAudioOutput::unlock() {
    mutex_.unlock();
    if (ahead_) ahead_->unlock();
}

void SteppedAudioOutput::onDecoded(void* self) noexcept {
    auto* output = static_cast<SteppedAudioOutput*>(self);
    {
        const std::lock_guard<std::mutex> lock(output->kickMutex_);
        ++output->kicks_;
    }
    output->kicked_.notify_all();
}

// All `frames` from the decoding thread, or up to the end of what it decodes: waits for it as
// long as it takes, so the test's time is not the thread's.
std::size_t SteppedAudioOutput::fillFromAhead(float* out, std::size_t frames) {
    std::size_t filled = 0;
    for (;;) {
        uint64_t seen = 0;
        {
            const std::lock_guard<std::mutex> lock(kickMutex_);
            // The count is read before take, so a kick arriving after this point makes kicks_
            // differ from seen and the wait below returns at once instead of missing it.
            seen = kicks_;
        }
        filled += ahead_->take(out + filled * channels_, frames - filled);
        if (filled == frames || ahead_->finished()) return filled;
        if (ahead_->queued() > 0) continue;
        ahead_->askForMore();
        std::unique_lock<std::mutex> lock(kickMutex_);
        kicked_.wait(lock, [&] { return kicks_ != seen; });
    }
}

void SteppedAudioOutput::resume() {
    const std::lock_guard<std::mutex> lock(mutex_);
    resumed_ = true;
}

void SteppedAudioOutput::restartAt(int64_t frame) {
    // Audio handed but not heard belongs to the old position, so it is dropped. After
    // restartAt(48000) and 1024 heard frames, heardFrame gives 49024.
    held_.clear();
    if (ahead_) ahead_->restart();
    restartFrame_ = frame;
    heardSinceRestart_ = 0;
}

bool SteppedAudioOutput::pause() {
    paused_ = true;
    if (!settings_.keepsAudioWhilePaused) held_.clear();
    return settings_.keepsAudioWhilePaused;
}

void SteppedAudioOutput::unpause() {
    paused_ = false;
}

void SteppedAudioOutput::play(int64_t frames) {
    const std::lock_guard<std::mutex> lock(mutex_);
    while (frames > 0) {
        // With the default period, play(2500) takes steps of 1024, 1024 and 452 frames, refilling
        // before each one once resumed.
        const int64_t step = std::min(frames, settings_.periodFrames);
        frames -= step;
        // A paused output still fills its buffer; it just hears nothing from it.
        if (resumed_) fillBuffer();
        int64_t played = 0;
        if (resumed_ && !paused_) {
            played = std::min<int64_t>(step, static_cast<int64_t>(held_.size() / channels_));
            const auto samples =
                static_cast<std::ptrdiff_t>(played) * static_cast<std::ptrdiff_t>(channels_);
            heard_.insert(heard_.end(), held_.begin(), held_.begin() + samples);
            held_.erase(held_.begin(), held_.begin() + samples);
            heardSinceRestart_ += played;
        }
        // Silence completes the step but does not move heardFrame: with 300 frames held for a step
        // of 1024, 724 silent frames follow and the position advances by 300.
        heard_.resize(heard_.size() + static_cast<std::size_t>(step - played) * channels_, 0.0f);
    }
}

// Asks the callback for what the buffer has room for, as a device does after each period.
void SteppedAudioOutput::fillBuffer() {
    const auto heldFrames = static_cast<int64_t>(held_.size() / channels_);
    const int64_t room = settings_.bufferFrames - heldFrames;
    if (room <= 0) return;
    scratch_.assign(static_cast<std::size_t>(room) * channels_, 0.0f);
    const std::size_t filled =
        ahead_ ? fillFromAhead(scratch_.data(), static_cast<std::size_t>(room))
               : callback_(userData_, scratch_.data(), static_cast<std::size_t>(room));
    // Only the frames delivered are kept, so the zeros left in scratch_ after a short fill never
    // count as held audio.
    held_.insert(held_.end(), scratch_.begin(),
                 scratch_.begin() + static_cast<std::ptrdiff_t>(filled * channels_));
}

// The clock and its openers own this together. The output itself belongs to whoever called the
// opener, so open is a plain pointer that closing resets.
struct SteppedClock::Shared {
    SteppedOutputSettings settings;
    SteppedAudioOutput* open = nullptr;
    int openedCount = 0;
    int64_t sinceOpenMs = 0;      // the test's time since the open output opened
    int64_t framesSinceOpen = 0;  // the frames it heard in that time
};

SteppedClock::SteppedClock(const SteppedOutputSettings& settings)
    : shared_(std::make_shared<Shared>()) {
    shared_->settings = settings;
}

RealAudioPlayer::OutputOpener SteppedClock::opener() {
    return [shared = shared_](int sampleRate, int channels, AudioOutput::Callback callback,
                              void* userData) -> std::unique_ptr<AudioOutput> {
        auto output = std::make_unique<SteppedAudioOutput>(sampleRate, channels, callback, userData,
                                                           shared->settings);
        SteppedAudioOutput* opened = output.get();
        output->whenClosed([weak = std::weak_ptr<Shared>(shared), opened] {
            // The weak pointer lets an output close after the clock is gone. The comparison covers
            // a new output opened before the old one closes: the late close must not clear the new
            // pointer.
            if (auto alive = weak.lock(); alive && alive->open == opened) alive->open = nullptr;
        });
        shared->open = opened;
        ++shared->openedCount;
        shared->sinceOpenMs = 0;
        shared->framesSinceOpen = 0;
        return output;
    };
}

void SteppedClock::advance(int64_t ms) {
    Shared& s = *shared_;
    if (!s.open) return;
    s.sinceOpenMs += ms;
    // Computed from the total time, not per call: at 44100 Hz, ten advances of 1 ms give 441
    // frames, where rounding each one down to 44 would give 440.
    const int64_t due = s.sinceOpenMs * s.open->sampleRate() / 1000;
    s.open->play(due - s.framesSinceOpen);
    s.framesSinceOpen = due;
}

SteppedAudioOutput* SteppedClock::output() const {
    return shared_->open;
}

int SteppedClock::openedCount() const {
    return shared_->openedCount;
}
