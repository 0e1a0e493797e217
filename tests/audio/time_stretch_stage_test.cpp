// The stretch stage on generated signals: at a slower speed the output is the source slowed
// down (its length divided by the speed, its pitch kept, each channel its own), aligned with
// the source from the first frame; at speed 1 it is the source itself.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "audio/audio_decoder.h"
#include "audio/audio_test_support.h"
#include "audio/time_stretch_stage.h"

namespace {

constexpr int kRate = 44100;
constexpr std::size_t kBlock = 1024;     // the stage's own block
constexpr std::size_t kCallback = 2048;  // what an output asks for at a time

// A stereo source computed sample by sample: frame n of channel c is sample(n, c).
class GeneratedSource final : public AudioDecoder {
public:
    GeneratedSource(int64_t frames, std::function<float(int64_t, int)> sample)
        : frames_(frames), sample_(std::move(sample)) {}
    int sampleRate() const override { return kRate; }
    int channels() const override { return 2; }
    int64_t lengthFrames() const override { return frames_; }
    std::size_t read(float* out, std::size_t frames) noexcept override {
        const auto count = static_cast<std::size_t>(
            std::min<int64_t>(static_cast<int64_t>(frames), frames_ - next_));
        for (std::size_t i = 0; i < count; ++i, ++next_) {
            out[2 * i] = sample_(next_, 0);
            out[2 * i + 1] = sample_(next_, 1);
        }
        return count;
    }
    void seek(int64_t frame) override { next_ = std::clamp<int64_t>(frame, 0, frames_); }

private:
    int64_t frames_;
    std::function<float(int64_t, int)> sample_;
    int64_t next_ = 0;
};

// Two tones, one per channel, so a mixed-up channel shows as a wrong frequency.
constexpr double kLeftHz = 440.0;
constexpr double kRightHz = 697.0;

float tone(int64_t frame, int channel) {
    const double hz = channel == 0 ? kLeftHz : kRightHz;
    return static_cast<float>(
        0.5 * std::sin(2 * std::numbers::pi * hz * static_cast<double>(frame) / kRate));
}

// Everything the stage gives, pulled as an output's callback would.
std::vector<float> pullAll(TimeStretchStage& stage, AudioDecoder& source) {
    std::vector<float> output;
    std::vector<float> block(kCallback * 2);
    for (;;) {
        const std::size_t got = stage.pull(source, block.data(), kCallback);
        output.insert(output.end(), block.begin(), block.begin() + static_cast<long>(got * 2));
        if (got < kCallback) return output;
    }
}

// The frequency of one channel over its middle half, from the rising zero crossings.
double frequencyOf(const std::vector<float>& stereo, int channel) {
    const std::size_t frames = stereo.size() / 2;
    std::size_t first = 0, last = 0, crossings = 0;
    for (std::size_t n = frames / 4; n + 1 < frames * 3 / 4; ++n) {
        const float a = stereo[2 * n + static_cast<std::size_t>(channel)];
        const float b = stereo[2 * (n + 1) + static_cast<std::size_t>(channel)];
        if (a < 0 && b >= 0) {
            if (crossings == 0) first = n;
            last = n;
            ++crossings;
        }
    }
    if (crossings < 2) return 0;
    return static_cast<double>(crossings - 1) * kRate / static_cast<double>(last - first);
}

class StretchedSine : public testing::TestWithParam<double> {};

TEST_P(StretchedSine, is_the_source_slowed_down_with_its_pitch_kept) {
    const double speed = GetParam();
    const int64_t sourceFrames = 5 * kRate;
    GeneratedSource source(sourceFrames, tone);
    TimeStretchStage stage(kRate, 2, speed);

    const std::vector<float> output = pullAll(stage, source);
    const auto outputFrames = static_cast<double>(output.size() / 2);
    EXPECT_NEAR(outputFrames, static_cast<double>(sourceFrames) / speed, kBlock);
    EXPECT_NEAR(frequencyOf(output, 0), kLeftHz, kLeftHz * 0.01);
    EXPECT_NEAR(frequencyOf(output, 1), kRightHz, kRightHz * 0.01);
    EXPECT_EQ(stage.sourceFramesRead(), sourceFrames);
    // The last output frame stands for the source's end.
    EXPECT_NEAR(static_cast<double>(stage.sourceFramesFor(static_cast<int64_t>(outputFrames))),
                static_cast<double>(sourceFrames), kBlock * speed);
}

INSTANTIATE_TEST_SUITE_P(Speeds, StretchedSine, testing::Values(0.5, 0.6, 0.75, 0.9),
                         [](const auto& speed) {
                             return testNameFrom(std::to_string(speed.param));
                         });

TEST(StretchStage, at_normal_speed_gives_the_source_itself) {
    const int64_t sourceFrames = 3 * kRate + 17;
    GeneratedSource source(sourceFrames, tone);
    TimeStretchStage stage(kRate, 2);
    const std::vector<float> output = pullAll(stage, source);
    ASSERT_EQ(output.size(), static_cast<std::size_t>(sourceFrames) * 2);
    for (int64_t n = 0; n < sourceFrames; n += 997) {
        ASSERT_EQ(output[static_cast<std::size_t>(2 * n)], tone(n, 0)) << "frame " << n;
        ASSERT_EQ(output[static_cast<std::size_t>(2 * n + 1)], tone(n, 1)) << "frame " << n;
    }
    EXPECT_EQ(stage.sourceFramesFor(12345), 12345);
}

// Where a click-like burst (a tone that starts at its peak, as a click does) starts in the
// stretched output, in output frames; the source has silence around it.
int64_t burstOnsetAfterStretch(TimeStretchStage& stage, GeneratedSource& source) {
    const std::vector<float> output = pullAll(stage, source);
    for (std::size_t n = 0; n < output.size() / 2; ++n) {
        if (std::abs(output[2 * n]) > 0.25f) return static_cast<int64_t>(n);
    }
    return -1;
}

// The player reads song time as output frames times the speed: that holds only where the
// stretcher's own delay is taken out, from the first output frame after every restart (start,
// seek, change of speed). The error is counted in song time, as a stamp would be off.
TEST(StretchStage, onsets_come_out_at_their_song_time_after_a_restart_anywhere) {
    const int64_t onset = kRate;  // 1 s
    auto click = [&](int64_t frame, int) {
        if (frame < onset || frame >= onset + kRate * 12 / 1000) return 0.0f;
        const double seconds = static_cast<double>(frame - onset) / kRate;
        return static_cast<float>(0.5 * std::cos(2 * std::numbers::pi * 2250.0 * seconds));
    };
    constexpr double kToleranceMs = 5;  // the heard-time test's limit
    for (double speed : {0.5, 0.6, 0.75, 0.9}) {
        SCOPED_TRACE(speed);
        GeneratedSource source(2 * kRate, click);
        TimeStretchStage stage(kRate, 2, 0.9);
        std::vector<float> block(kCallback * 2);
        stage.pull(source, block.data(), kCallback);  // audio at another speed, then forgotten
        stage.setSpeed(speed);
        // Restarts at frames spread over a few of the stretcher's hops.
        for (int64_t from = 0; from < kRate / 2; from += 4999) {
            source.seek(from);
            stage.restart();
            const int64_t heardAt = burstOnsetAfterStretch(stage, source);
            ASSERT_GE(heardAt, 0) << "from " << from;
            const double songFrame = static_cast<double>(from + stage.sourceFramesFor(heardAt));
            EXPECT_NEAR((songFrame - static_cast<double>(onset)) * 1000 / kRate, 0, kToleranceMs)
                << "from " << from;
        }
    }
}

}  // namespace
