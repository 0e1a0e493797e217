// The calibration's click track: a WAV file any decoder reads, with a click starting on each
// told time and silence everywhere else.
#include "core/timing/click_track.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "session_rig.h"

using core::ClickTrackLayout;

namespace {

// Builds the value from the highest byte down, so the bytes 10 B1 02 00 read as 0x0002B110, which
// is 176400. The cast to uint8_t keeps a byte above 0x7F from being sign-extended over the rest.
// The caller must make sure that at + 3 lies inside the string.
uint32_t read32(const std::string& bytes, std::size_t at) {
    uint32_t value = 0;
    for (int i = 3; i >= 0; --i) value = value << 8 | static_cast<uint8_t>(bytes[at + i]);
    return value;
}

uint16_t read16(const std::string& bytes, std::size_t at) {
    return static_cast<uint16_t>(static_cast<uint8_t>(bytes[at]) |
                                 static_cast<uint8_t>(bytes[at + 1]) << 8);
}

// 12 bytes of RIFF header, 8 + 16 of the format chunk and 8 of the data chunk's header; samples
// start here.
constexpr std::size_t kHeaderBytes = 44;

// The first channel's samples.
std::vector<int16_t> firstChannel(const std::string& wav, int channels) {
    std::vector<int16_t> samples;
    // One step is a whole frame, 2 bytes for each channel, so the other channels are skipped. The
    // bound leaves out half a sample at the end.
    for (std::size_t at = kHeaderBytes; at + 1 < wav.size(); at += 2 * channels)
        samples.push_back(static_cast<int16_t>(read16(wav, at)));
    return samples;
}

struct TrackCase {
    const char* name;
    ClickTrackLayout layout;
    // The test builds a range of three from the track's times, so a layout needs at least three
    // clicks.
    std::vector<int32_t> clicks;  // the first three told times
    // Lead-in, the beats between clicks, then the tail: 20 clicks have 19 beats, so 1000 + 19 *
    // 600 + 1000 = 13400.
    int32_t lengthMs;
};

const TrackCase kTrackCases[] = {
    {"default_mono", {}, {1000, 1600, 2200}, 1000 + 19 * 600 + 1000},
    {"stereo", {44100, 2, 1000, 600, 20, 1000}, {1000, 1600, 2200}, 13400},
    {"other_rate_and_beat", {48000, 1, 500, 450, 8, 300}, {500, 950, 1400}, 500 + 7 * 450 + 300},
};

class TrackTable : public testing::TestWithParam<TrackCase> {};

TEST_P(TrackTable, pcm_wav_with_a_click_on_each_told_time) {
    const TrackCase& c = GetParam();
    const ClickTrackLayout& layout = c.layout;
    const core::ClickTrack track = core::generateClickTrack(layout);
    const std::string& wav = track.wavBytes;

    // Stops the test here on a short file, since the reads below index the header without a check
    // of their own.
    ASSERT_GE(wav.size(), kHeaderBytes);
    EXPECT_EQ(wav.substr(0, 4), "RIFF");
    // The RIFF size leaves out the first 8 bytes, the "RIFF" mark and the size field itself.
    EXPECT_EQ(read32(wav, 4), wav.size() - 8);
    EXPECT_EQ(wav.substr(8, 8), "WAVEfmt ");
    EXPECT_EQ(read32(wav, 16), 16U);
    EXPECT_EQ(read16(wav, 20), 1);  // PCM
    EXPECT_EQ(read16(wav, 22), layout.channels);
    EXPECT_EQ(read32(wav, 24), static_cast<uint32_t>(layout.sampleRate));
    EXPECT_EQ(read32(wav, 28), static_cast<uint32_t>(layout.sampleRate * 2 * layout.channels));
    EXPECT_EQ(read16(wav, 32), 2 * layout.channels);
    EXPECT_EQ(read16(wav, 34), 16);
    EXPECT_EQ(wav.substr(36, 4), "data");
    EXPECT_EQ(read32(wav, 40), wav.size() - kHeaderBytes);

    EXPECT_EQ(track.lengthMs, c.lengthMs);
    // 13400 ms at 44100 Hz is 590940 frames.
    const auto frames = static_cast<int64_t>(c.lengthMs) * layout.sampleRate / 1000;
    EXPECT_EQ(static_cast<int64_t>(wav.size() - kHeaderBytes), frames * 2 * layout.channels);

    ASSERT_EQ(track.clickTimesMs.size(), static_cast<std::size_t>(layout.clicks));
    EXPECT_EQ(std::vector<int32_t>(track.clickTimesMs.begin(), track.clickTimesMs.begin() + 3),
              c.clicks);
    for (std::size_t n = 1; n < track.clickTimesMs.size(); ++n)
        EXPECT_EQ(track.clickTimesMs[n] - track.clickTimesMs[n - 1], layout.beatMs);

    // Loud from the click's first sample, silent from the end of one click to the next onset.
    const std::vector<int16_t> samples = firstChannel(wav, layout.channels);
    std::vector<bool> inClick(samples.size(), false);
    for (const int32_t click : track.clickTimesMs) {
        // The click at 1600 ms starts at frame 70560 when the rate is 44100.
        const auto onset = static_cast<std::size_t>(int64_t{click} * layout.sampleRate / 1000);
        ASSERT_LT(onset, samples.size());
        EXPECT_GT(std::abs(samples[onset]), 16000) << "click at " << click;
        // Needs an onset above 0, which holds because the earliest click in the table is at 500
        // ms.
        EXPECT_EQ(samples[onset - 1], 0) << "before the click at " << click;
        // A fiftieth of a second, 882 frames at 44100 Hz, may hold sound; a click that rings
        // longer fails the silence check below.
        for (std::size_t i = onset; i < onset + layout.sampleRate / 50 && i < samples.size(); ++i)
            inClick[i] = true;
    }
    for (std::size_t i = 0; i < samples.size(); ++i) {
        if (!inClick[i]) {
            ASSERT_EQ(samples[i], 0) << "frame " << i;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(ClickTrack, TrackTable, testing::ValuesIn(kTrackCases),
                         caseName<TrackCase>);

// Both channels of a stereo track carry the same clicks.
TEST(ClickTrack, stereo_channels_are_equal) {
    ClickTrackLayout layout;
    layout.channels = 2;
    const std::string wav = core::generateClickTrack(layout).wavBytes;
    // A stereo frame is 4 bytes: left sample at 0, right at 2.
    for (std::size_t at = kHeaderBytes; at + 3 < wav.size(); at += 4)
        ASSERT_EQ(read16(wav, at), read16(wav, at + 2)) << "byte " << at;
}

}  // namespace
