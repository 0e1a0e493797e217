// Files of more channels or a higher rate than the output plays are mixed down and their rate
// lowered before the stretch, so slower playback costs what a stereo 48 kHz stream does.
#include "audio/output_format_decoder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "audio_test_support.h"

namespace {

// A stream of sines, one frequency for every channel (0 Hz: silence), in memory.
class ToneSource final : public AudioDecoder {
public:
    ToneSource(int rate, std::vector<double> hertz, int64_t frames, int64_t endsEarlyAt = -1)
        : rate_(rate),
          hertz_(std::move(hertz)),
          frames_(frames),
          end_(endsEarlyAt < 0 ? frames : endsEarlyAt) {}

    int sampleRate() const override { return rate_; }
    int channels() const override { return static_cast<int>(hertz_.size()); }
    int64_t lengthFrames() const override { return frames_; }
    std::size_t read(float* out, std::size_t frames) noexcept override {
        std::size_t done = 0;
        for (; done < frames && at_ < end_; ++done, ++at_) {
            for (std::size_t c = 0; c < hertz_.size(); ++c)
                *out++ = static_cast<float>(sampleAt(at_, hertz_[c]));
        }
        return done;
    }
    void seek(int64_t frame) override { at_ = std::clamp<int64_t>(frame, 0, frames_); }

    double sampleAt(int64_t frame, double hertz) const {
        return 0.5 * std::sin(2 * std::numbers::pi * hertz * static_cast<double>(frame) / rate_);
    }

private:
    int rate_;
    std::vector<double> hertz_;
    int64_t frames_;
    int64_t end_;
    int64_t at_ = 0;
};

double rms(const std::vector<float>& frames, int channels, int channel, std::size_t skip) {
    double sum = 0;
    std::size_t count = 0;
    for (std::size_t i =
             skip * static_cast<std::size_t>(channels) + static_cast<std::size_t>(channel);
         i < frames.size(); i += static_cast<std::size_t>(channels), ++count)
        sum += double{frames[i]} * frames[i];
    return std::sqrt(sum / static_cast<double>(count));
}

struct FormatCase {
    const char* name;
    int rate;
    int channels;
    int playedRate;
    int playedChannels;
};

const FormatCase kFormatCases[] = {
    {"stereo_44100_as_it_is", 44100, 2, 44100, 2},  {"mono_48000_as_it_is", 48000, 1, 48000, 1},
    {"eight_channels_192000", 192000, 8, 48000, 2}, {"six_channels_44100", 44100, 6, 44100, 2},
    {"stereo_176400", 176400, 2, 44100, 2},         {"mono_96000", 96000, 1, 48000, 1},
    {"a_prime_rate_is_kept", 96001, 4, 96001, 2},
};

class OutputFormat : public testing::TestWithParam<FormatCase> {};

TEST_P(OutputFormat, is_at_most_stereo_at_48_khz) {
    const FormatCase& c = GetParam();
    auto fitted = fitForOutput(std::make_unique<ToneSource>(
        c.rate, std::vector<double>(static_cast<std::size_t>(c.channels), 1000.0), c.rate * 2));
    EXPECT_EQ(fitted->sampleRate(), c.playedRate);
    EXPECT_EQ(fitted->channels(), c.playedChannels);
    EXPECT_EQ(fitted->lengthFrames(), int64_t{c.rate} * 2 / (c.rate / c.playedRate));
    // The tone comes through at its level on every channel, to the last frame.
    const std::vector<float> played = decodeFrames(*fitted);
    ASSERT_EQ(played.size(), static_cast<std::size_t>(fitted->lengthFrames() * fitted->channels()));
    for (int channel = 0; channel < fitted->channels(); ++channel)
        EXPECT_NEAR(rms(played, fitted->channels(), channel, 1000), 0.5 / std::sqrt(2), 0.01);
}

INSTANTIATE_TEST_SUITE_P(Files, OutputFormat, testing::ValuesIn(kFormatCases),
                         [](const testing::TestParamInfo<FormatCase>& param) {
                             return std::string(param.param.name);
                         });

// Channel 0 goes left, channel 1 right, the rest to both; what lies above the lower rate's
// band is filtered out, not folded back into what is heard (40 kHz would fold to 8 kHz).
TEST(OutputFormatMix, keeps_left_and_right_and_drops_what_the_lower_rate_cannot_hold) {
    auto fitted = fitForOutput(std::make_unique<ToneSource>(
        192000, std::vector<double>{1000, 0, 0, 0, 0, 0, 0, 40000}, 192000));
    const std::vector<float> played = decodeFrames(*fitted);
    const double left = rms(played, 2, 0, 1000);
    const double right = rms(played, 2, 1, 1000);
    EXPECT_GT(left, 0.05);
    EXPECT_LT(right, 0.001) << "the 40 kHz tone of channel 7 folded back";
}

// Output frame n stands for source frame n * factor: after a seek the frames are those that
// reading from the start gives there, and a stream that ends early ends the output there too.
TEST(OutputFormatSeek, gives_the_same_frames_as_reading_on) {
    auto fitted =
        fitForOutput(std::make_unique<ToneSource>(192000, std::vector<double>(8, 997.0), 192000));
    const std::vector<float> all = decodeFrames(*fitted);
    for (const int64_t frame : {int64_t{0}, int64_t{1}, int64_t{12345}, int64_t{47999}}) {
        fitted->seek(frame);
        const std::vector<float> after = decodeFrames(*fitted, 3000);
        const auto from = all.begin() + frame * 2;
        const std::vector<float> expected(from,
                                          from + std::min<std::ptrdiff_t>(6000, all.end() - from));
        ASSERT_EQ(after.size(), expected.size()) << "at " << frame;
        for (std::size_t i = 0; i < after.size(); ++i)
            ASSERT_NEAR(after[i], expected[i], 1e-5) << "at " << frame << " + " << i / 2;
    }

    auto cut = fitForOutput(std::make_unique<ToneSource>(192000, std::vector<double>(8, 997.0),
                                                         192000, /*endsEarlyAt=*/40000));
    EXPECT_EQ(decodeFrames(*cut).size(), std::size_t{10000} * 2);
}

}  // namespace
