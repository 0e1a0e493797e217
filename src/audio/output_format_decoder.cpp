#include "audio/output_format_decoder.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <numbers>
#include <vector>

namespace {

// Output frames made at a time.
constexpr std::size_t kBlock = 1024;
// Filter taps for each step of the rate factor: at 192 kHz to 48 kHz, 97 taps pass 20 kHz and
// stop what would fold back below 24 kHz.
constexpr int kTapsPerFactor = 24;
// The passband's edge as a share of the lower rate's Nyquist frequency.
constexpr double kPassband = 0.9;

int rateFactorFor(int rate) {
    if (rate <= kMaxOutputRate) return 1;
    const int least = (rate + kMaxOutputRate - 1) / kMaxOutputRate;
    for (int factor = least; factor <= 2 * least; ++factor) {
        if (rate % factor == 0) return factor;
    }
    return 1;
}

// A windowed-sinc low-pass at the lower rate's passband, of unit gain at 0 Hz.
std::vector<float> lowPassTaps(int factor) {
    if (factor == 1) return {1.0f};
    const int count = kTapsPerFactor * factor + 1;
    const double cutoff = kPassband * 0.5 / factor;  // cycles per source frame
    const double middle = (count - 1) / 2.0;
    std::vector<double> taps(static_cast<std::size_t>(count));
    double sum = 0;
    for (int i = 0; i < count; ++i) {
        const double t = i - middle;
        const double sinc =
            t == 0 ? 2 * cutoff
                   : std::sin(2 * std::numbers::pi * cutoff * t) / (std::numbers::pi * t);
        const double phase = 2 * std::numbers::pi * i / (count - 1);
        const double blackman = 0.42 - 0.5 * std::cos(phase) + 0.08 * std::cos(2 * phase);
        taps[static_cast<std::size_t>(i)] = sinc * blackman;
        sum += taps[static_cast<std::size_t>(i)];
    }
    std::vector<float> normalised;
    for (const double tap : taps) normalised.push_back(static_cast<float>(tap / sum));
    return normalised;
}

class OutputFormatDecoder final : public AudioDecoder {
    static constexpr int64_t kNotEnded = INT64_MAX;

public:
    OutputFormatDecoder(std::unique_ptr<AudioDecoder> source, int factor)
        : source_(std::move(source)),
          sourceChannels_(static_cast<std::size_t>(source_->channels())),
          channels_(std::min<std::size_t>(sourceChannels_, kMaxOutputChannels)),
          factor_(factor),
          taps_(lowPassTaps(factor)),
          half_(static_cast<int64_t>(taps_.size() / 2)),
          capacity_(kBlock * static_cast<std::size_t>(factor) + taps_.size()),
          mixed_(capacity_ * channels_),
          sourceBlock_(capacity_ * sourceChannels_) {
        // Channel 0 left, channel 1 right, each other channel half to both; scaled so that
        // full-scale audio on every channel does not clip.
        const std::size_t others = sourceChannels_ > 2 ? sourceChannels_ - 2 : 0;
        mixGain_ = 1.0f / (1.0f + 0.5f * static_cast<float>(others));
        seek(0);
    }

    int sampleRate() const override { return static_cast<int>(source_->sampleRate() / factor_); }
    int channels() const override { return static_cast<int>(channels_); }
    int64_t lengthFrames() const override { return source_->lengthFrames() / factor_; }
    bool lengthKnown() const override { return source_->lengthKnown(); }
    bool seeksExactly() const override { return source_->seeksExactly(); }

    std::size_t read(float* out, std::size_t frames) noexcept override {
        std::size_t produced = 0;
        while (produced < frames) {
            auto count = static_cast<int64_t>(std::min(frames - produced, kBlock));
            // A length still being counted is no end yet: the stream's own end is.
            if (lengthKnown()) count = std::min(count, lengthFrames() - next_);
            if (count <= 0) break;
            // The source frames the filter needs for these output frames.
            fillTo((next_ + count - 1) * factor_ + half_ + 1);
            // Only output frames whose own source frame was decoded: a stream that ends early
            // (an error) ends here too.
            if (sourceEnd_ != kNotEnded)
                count = std::min(count, (sourceEnd_ + factor_ - 1) / factor_ - next_);
            if (count <= 0) break;
            filter(out + produced * channels_, static_cast<std::size_t>(count));
            produced += static_cast<std::size_t>(count);
            next_ += count;
            dropBefore(next_ * factor_ - half_);
        }
        return produced;
    }

    void seek(int64_t frame) override {
        frame = std::clamp<int64_t>(frame, 0, lengthFrames());
        // The filter is centred on each output frame's source frame: it starts half its length
        // before, with silence in front of the song.
        const int64_t first = frame * factor_ - half_;
        source_->seek(std::max<int64_t>(first, 0));
        next_ = frame;
        bufferStart_ = first;
        filled_ = static_cast<std::size_t>(std::max<int64_t>(-first, 0));
        std::fill_n(mixed_.begin(), filled_ * channels_, 0.0f);
        sourceEnd_ = kNotEnded;
    }

private:
    // Decodes and mixes down until the buffer holds source frames up to, not including, `end`;
    // past the end of the stream it holds silence.
    void fillTo(int64_t end) noexcept {
        const auto wanted = static_cast<std::size_t>(end - bufferStart_);
        if (wanted <= filled_) return;
        const std::size_t count = wanted - filled_;
        std::size_t got = 0;
        if (bufferStart_ + static_cast<int64_t>(filled_) < sourceEnd_) {
            got = source_->read(sourceBlock_.data(), count);
            if (got < count) sourceEnd_ = bufferStart_ + static_cast<int64_t>(filled_ + got);
        }
        float* to = mixed_.data() + filled_ * channels_;
        mixDown(sourceBlock_.data(), to, got);
        std::fill(to + got * channels_, to + count * channels_, 0.0f);
        filled_ = wanted;
    }

    void mixDown(const float* from, float* to, std::size_t frames) const noexcept {
        if (sourceChannels_ == channels_) {
            std::copy_n(from, frames * channels_, to);
            return;
        }
        for (std::size_t f = 0; f < frames; ++f, from += sourceChannels_, to += 2) {
            float shared = 0;
            for (std::size_t c = 2; c < sourceChannels_; ++c) shared += from[c];
            to[0] = (from[0] + 0.5f * shared) * mixGain_;
            to[1] = (from[1] + 0.5f * shared) * mixGain_;
        }
    }

    void filter(float* out, std::size_t count) const noexcept {
        const std::size_t taps = taps_.size();
        for (std::size_t i = 0; i < count; ++i) {
            const auto start = static_cast<std::size_t>(
                (next_ + static_cast<int64_t>(i)) * factor_ - half_ - bufferStart_);
            for (std::size_t c = 0; c < channels_; ++c) {
                const float* frame = mixed_.data() + start * channels_ + c;
                float sum = 0;
                for (std::size_t t = 0; t < taps; ++t) sum += taps_[t] * frame[t * channels_];
                out[i * channels_ + c] = sum;
            }
        }
    }

    // Forgets the buffered source frames before `frame`.
    void dropBefore(int64_t frame) noexcept {
        const auto drop = static_cast<std::size_t>(
            std::clamp<int64_t>(frame - bufferStart_, 0, static_cast<int64_t>(filled_)));
        std::copy(mixed_.begin() + static_cast<std::ptrdiff_t>(drop * channels_),
                  mixed_.begin() + static_cast<std::ptrdiff_t>(filled_ * channels_),
                  mixed_.begin());
        filled_ -= drop;
        bufferStart_ += static_cast<int64_t>(drop);
    }

    std::unique_ptr<AudioDecoder> source_;
    std::size_t sourceChannels_;
    std::size_t channels_;
    int64_t factor_;
    std::vector<float> taps_;
    int64_t half_;
    std::size_t capacity_;  // source frames the buffer holds at most
    float mixGain_ = 1.0f;
    std::vector<float> mixed_;        // mixed-down source frames from bufferStart_
    std::vector<float> sourceBlock_;  // as decoded
    int64_t bufferStart_ = 0;         // the source frame at the buffer's start (maybe before 0)
    std::size_t filled_ = 0;          // source frames in the buffer
    int64_t next_ = 0;                // the output frame read gives next
    int64_t sourceEnd_ = kNotEnded;   // where the stream ended, once it did
};

}  // namespace

std::unique_ptr<AudioDecoder> fitForOutput(std::unique_ptr<AudioDecoder> source) {
    const int factor = rateFactorFor(source->sampleRate());
    if (factor == 1 && source->channels() <= kMaxOutputChannels) return source;
    return std::make_unique<OutputFormatDecoder>(std::move(source), factor);
}
