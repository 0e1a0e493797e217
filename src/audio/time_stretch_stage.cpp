#include "audio/time_stretch_stage.h"

#include <rubberband/RubberBandStretcher.h>

#include <algorithm>
#include <cmath>

#include "audio/audio_decoder.h"

using core::clampSpeed;
using RubberBand::RubberBandStretcher;

namespace {

// Frames handed to or taken from the stretcher at a time.
constexpr std::size_t kBlock = 1024;

// Real-time mode, so audio comes out while it goes in. The R2 engine with its standard window:
// a sixth of the R3 engine's cost, and its transient detection keeps the onsets that the user
// times to within a few milliseconds of song time (the short window smears less on average but
// misplaces more onsets at half speed: measured).
constexpr RubberBandStretcher::Options kOptions = RubberBandStretcher::OptionProcessRealTime |
                                                  RubberBandStretcher::OptionEngineFaster |
                                                  RubberBandStretcher::OptionTransientsCrisp;

}  // namespace

TimeStretchStage::TimeStretchStage(int sampleRate, int channels, double speed)
    : sampleRate_(sampleRate), channels_(static_cast<std::size_t>(channels)) {
    prepareFor(speed);
    setSpeed(speed);
}

TimeStretchStage::~TimeStretchStage() = default;

void TimeStretchStage::prepareFor(double speed) {
    speed = clampSpeed(speed);
    if (speed == kNormal || stretcherFor(speed)) return;
    auto stretcher = std::make_unique<RubberBandStretcher>(static_cast<std::size_t>(sampleRate_),
                                                           channels_, kOptions, 1.0 / speed);
    stretcher->setMaxProcessSize(kBlock);
    stretchers_.push_back({speed, std::move(stretcher)});
    if (!planar_.empty()) return;
    interleaved_.assign(kBlock * channels_, 0.0f);
    planar_.assign(channels_, std::vector<float>(kBlock, 0.0f));
    for (auto& channel : planar_) planarPointers_.push_back(channel.data());
}

RubberBandStretcher* TimeStretchStage::stretcherFor(double speed) const {
    for (const SpeedStretcher& made : stretchers_) {
        if (made.speed == speed) return made.stretcher.get();
    }
    return nullptr;
}

void TimeStretchStage::setSpeed(double speed) {
    speed_ = clampSpeed(speed);
    prepareFor(speed_);
    stretcher_ = stretcherFor(speed_);
    restart();
}

void TimeStretchStage::restart() {
    if (stretcher_) stretcher_->reset();
    primed_ = false;
    delayToDrop_ = 0;
    sourceEnded_ = false;
    sourceRead_ = 0;
    outputGiven_ = 0;
}

int64_t TimeStretchStage::sourceFramesFor(int64_t outputFrames) const {
    if (speed_ == kNormal) return outputFrames;
    return std::llround(static_cast<double>(outputFrames) * speed_);
}

std::size_t TimeStretchStage::pull(AudioDecoder& source, float* out, std::size_t frames) noexcept {
    if (speed_ != kNormal) return pullStretched(source, out, frames);
    const std::size_t read = source.read(out, frames);
    sourceRead_ += static_cast<int64_t>(read);
    outputGiven_ += static_cast<int64_t>(read);
    return read;
}

std::size_t TimeStretchStage::pullStretched(AudioDecoder& source, float* out,
                                            std::size_t frames) noexcept {
    if (!primed_) prime();
    std::size_t produced = 0;
    while (produced < frames) {
        std::size_t wanted = std::min(frames - produced, kBlock);
        if (sourceEnded_) {
            // What the stretcher gives past source frames / speed is its tail, not the song.
            const int64_t left =
                std::llround(static_cast<double>(sourceRead_) / speed_) - outputGiven_;
            if (left <= 0) break;
            wanted = std::min(wanted, static_cast<std::size_t>(left));
        }
        const int available = stretcher_->available();
        if (available > 0) {
            const auto ready = static_cast<std::size_t>(available);
            if (delayToDrop_ > 0) {
                const std::size_t dropped = stretcher_->retrieve(
                    planarPointers_.data(), std::min({ready, delayToDrop_, kBlock}));
                delayToDrop_ -= std::min(dropped, delayToDrop_);
                if (dropped == 0) break;  // never spin in the callback
                continue;
            }
            const std::size_t got = retrieve(out + produced * channels_, std::min(wanted, ready));
            produced += got;
            outputGiven_ += static_cast<int64_t>(got);
            if (got == 0) break;
            continue;
        }
        if (sourceEnded_) break;  // drained
        feed(source);
    }
    return produced;
}

// Silence of the preferred start pad in, and the start delay noted to be dropped from the
// output: from then on the output is aligned with the source.
void TimeStretchStage::prime() noexcept {
    primed_ = true;
    for (auto& channel : planar_) std::fill(channel.begin(), channel.end(), 0.0f);
    std::size_t pad = stretcher_->getPreferredStartPad();
    while (pad > 0) {
        const std::size_t block = std::min(pad, kBlock);
        stretcher_->process(planarPointers_.data(), block, false);
        pad -= block;
    }
    delayToDrop_ = stretcher_->getStartDelay();
}

void TimeStretchStage::feed(AudioDecoder& source) noexcept {
    const std::size_t wanted = std::clamp<std::size_t>(stretcher_->getSamplesRequired(), 1, kBlock);
    const std::size_t read = source.read(interleaved_.data(), wanted);
    for (std::size_t frame = 0; frame < read; ++frame) {
        for (std::size_t channel = 0; channel < channels_; ++channel)
            planar_[channel][frame] = interleaved_[frame * channels_ + channel];
    }
    sourceRead_ += static_cast<int64_t>(read);
    sourceEnded_ = read < wanted;
    stretcher_->process(planarPointers_.data(), read, sourceEnded_);
}

std::size_t TimeStretchStage::retrieve(float* out, std::size_t frames) noexcept {
    const std::size_t got = stretcher_->retrieve(planarPointers_.data(), frames);
    for (std::size_t frame = 0; frame < got; ++frame) {
        for (std::size_t channel = 0; channel < channels_; ++channel)
            out[frame * channels_ + channel] = planar_[channel][frame];
    }
    return got;
}
