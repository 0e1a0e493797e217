// The real player on SDL's own devices: the dummy driver (set by ctest) holds one audio thread
// while a clip plays, a missing driver fails cleanly, and the disk driver shows what a device
// is handed. Nothing here compares with the wall clock: the disk driver's output is waited for
// by its size.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "audio/audio_decoder.h"
#include "audio/audio_test_support.h"
#include "audio/real_audio_player.h"

using namespace core;

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

class SdlPlayer : public testing::Test {
protected:
    void SetUp() override { player.load(fixturePath("noise_65s.mp3")); }

    RealAudioPlayer player;
};

// SDL's audio thread names itself once it runs: waits for that, as long as a busy machine needs.
int sdlAudioThreadsOnceNamed() {
    const auto started = Clock::now();
    while (sdlAudioThreadCount() == 0 && Clock::now() - started < 30s) {
        std::this_thread::sleep_for(10ms);
    }
    return sdlAudioThreadCount();
}

TEST_F(SdlPlayer, stop_releases_the_device_and_rewinds) {
    player.start();
    EXPECT_EQ(player.playState(), PlayState::Playing);
    EXPECT_EQ(sdlAudioThreadsOnceNamed(), 1);
    player.stop();
    EXPECT_EQ(sdlAudioThreadCount(), 0);
    EXPECT_EQ(player.playState(), PlayState::Stopped);
    EXPECT_EQ(player.position(), 0);
    EXPECT_EQ(player.length(), 65000);
    player.start();
    EXPECT_EQ(sdlAudioThreadsOnceNamed(), 1);
    EXPECT_EQ(player.playState(), PlayState::Playing);
    player.load(fixturePath("cbr_128k.mp3"));
    EXPECT_EQ(sdlAudioThreadCount(), 0);
}

TEST_F(SdlPlayer, start_without_a_usable_device_fails_cleanly) {
    {
        ScopedEnv driver("SDL_AUDIODRIVER", "no_such_driver");
        try {
            player.start();
            ADD_FAILURE() << "start succeeded without a device";
        } catch (const AudioError& error) {
            EXPECT_EQ(std::string(error.what()).rfind("No audio device: ", 0), 0u) << error.what();
        }
        EXPECT_EQ(sdlAudioThreadCount(), 0);
        EXPECT_EQ(player.playState(), PlayState::Stopped);
        EXPECT_EQ(player.position(), 0);
    }
    player.start();  // the device is back
    EXPECT_EQ(player.playState(), PlayState::Playing);
}

// SDL's disk driver writes what the device would play to a file, as fast as
// SDL_DISKAUDIODELAY lets it.
class DiskOutput : public testing::Test {
protected:
    // Plays until the file holds `frames` more frames (and the device's first silent buffers);
    // the minute is only against a hang.
    void waitForOutput(std::size_t frames, int channels) {
        const auto frameBytes = sizeof(float) * static_cast<std::uintmax_t>(channels);
        const auto wanted = outputSize() + static_cast<std::uintmax_t>(frames + 8192) * frameBytes;
        const auto started = Clock::now();
        while (outputSize() < wanted && Clock::now() - started < 60s) {
            std::this_thread::sleep_for(5ms);
        }
    }

    std::uintmax_t outputSize() const {
        std::error_code noFileYet;
        const auto size = std::filesystem::file_size(outputPath, noFileYet);
        return noFileYet ? 0 : size;
    }

    std::vector<float> output() {
        const auto bytes = readBytes(outputPath);
        std::vector<float> samples(bytes.size() / sizeof(float));
        std::memcpy(samples.data(), bytes.data(), samples.size() * sizeof(float));
        return samples;
    }

    TempDir dir;
    std::string outputPath = dir.path("output.raw");
    ScopedEnv driver{"SDL_AUDIODRIVER", "disk"};
    ScopedEnv file{"SDL_DISKAUDIOFILE", outputPath};
    ScopedEnv delay{"SDL_DISKAUDIODELAY", "5"};
};

// Removes the frames of exact silence in front (the device runs silent until start).
std::vector<float> withoutLeadingSilence(const std::vector<float>& samples) {
    auto first = std::find_if(samples.begin(), samples.end(), [](float s) { return s != 0.0f; });
    return {first, samples.end()};
}

TEST_F(DiskOutput, what_is_heard_is_what_the_decoder_gives) {
    const char* files[] = {"cbr_128k.mp3", "mpeg2_22k_mono.mp3", "free_format_400k.mp3",
                           "lossless.flac", "opus.opus"};
    for (const char* name : files) {
        SCOPED_TRACE(name);
        auto decoder = openAudioDecoder(fixturePath(name));
        const int channels = decoder->channels();
        const auto second = static_cast<std::size_t>(decoder->sampleRate());
        auto expected = withoutLeadingSilence(decodeFrames(*decoder, second + 4096));

        RealAudioPlayer player;
        player.load(fixturePath(name));
        player.start();
        waitForOutput(second, channels);
        player.stop();

        auto heard = withoutLeadingSilence(output());
        const std::size_t compared = second * static_cast<std::size_t>(channels);
        ASSERT_GE(heard.size(), compared);
        ASSERT_GE(expected.size(), compared);
        heard.resize(compared);
        expected.resize(compared);
        EXPECT_TRUE(heard == expected) << "the first second differs from the decoder's output";
    }
}

// Where `block` (at least 4096 frames) occurs in `reference`, searching frames from..to; the
// MP3 decoder's output after a seek may differ from decoding straight through in the last bits.
std::optional<std::size_t> findFrames(const std::vector<float>& reference,
                                      const std::vector<float>& block, std::size_t channels,
                                      std::size_t from, std::size_t to) {
    constexpr std::size_t kCompared = 4096;
    if (block.size() < kCompared * channels) return std::nullopt;
    for (std::size_t frame = from; frame <= to; ++frame) {
        if ((frame + kCompared) * channels > reference.size()) break;
        bool same = true;
        for (std::size_t i = 0; i < kCompared * channels && same; ++i) {
            same = std::abs(block[i] - reference[frame * channels + i]) < 1e-5f;
        }
        if (same) return frame;
    }
    return std::nullopt;
}

// A play from a row loads, seeks and then starts: the first audio out is the sought place's,
// with no moment of the song's opening before it.
TEST_F(DiskOutput, a_start_after_a_seek_begins_with_the_sought_audio) {
    auto decoder = openAudioDecoder(fixturePath("noise_65s.mp3"));
    constexpr std::size_t kChannels = 2;
    constexpr int kRate = 44100;
    const auto reference = decodeFrames(*decoder, 3 * kRate);

    RealAudioPlayer player;
    player.load(fixturePath("noise_65s.mp3"));
    player.seek(2000);
    player.start();
    waitForOutput(kRate / 4, kChannels);
    player.stop();

    const auto heard = withoutLeadingSilence(output());
    EXPECT_EQ(findFrames(reference, heard, kChannels, 0, 3 * kRate - 4096), std::size_t{2 * kRate});
}

TEST_F(DiskOutput, resume_plays_on_from_the_position_shown_when_paused) {
    auto decoder = openAudioDecoder(fixturePath("noise_65s.mp3"));
    constexpr std::size_t kChannels = 2;
    constexpr int kRate = 44100;
    const auto reference = decodeFrames(*decoder, 5 * kRate);

    RealAudioPlayer player;
    player.load(fixturePath("noise_65s.mp3"));
    player.start();
    waitForOutput(kRate, kChannels);
    player.pauseToggle();
    const int32_t pausedAtMs = player.position();
    waitForOutput(kRate / 4, kChannels);  // silence while paused
    player.pauseToggle();
    waitForOutput(kRate / 2, kChannels);
    player.stop();

    // The output: silence until start, audio, the pause's silence, audio again.
    const auto heard = withoutLeadingSilence(output());
    const auto isSilentFrame = [&](std::size_t frame) {
        return heard[frame * kChannels] == 0.0f && heard[frame * kChannels + 1] == 0.0f;
    };
    const std::size_t frames = heard.size() / kChannels;
    std::size_t pauseStart = 0;
    while (pauseStart < frames && !isSilentFrame(pauseStart)) ++pauseStart;
    std::size_t pauseEnd = pauseStart;
    while (pauseEnd < frames && isSilentFrame(pauseEnd)) ++pauseEnd;
    ASSERT_GT(pauseEnd - pauseStart, 1024u) << "no pause in the output";
    ASSERT_LT(pauseEnd, frames);

    const std::vector<float> beforePause(heard.begin(), heard.begin() + pauseStart * kChannels);
    EXPECT_EQ(findFrames(reference, beforePause, kChannels, 0, 0), 0u);
    const std::vector<float> afterPause(heard.begin() + pauseEnd * kChannels, heard.end());
    const auto resumedAt = findFrames(reference, afterPause, kChannels, 0, pauseStart);
    ASSERT_TRUE(resumedAt.has_value()) << "the audio after the pause skipped ahead";
    // Within the millisecond the position shows.
    EXPECT_NEAR(static_cast<double>(*resumedAt) * 1000 / kRate, pausedAtMs, 1.0);
}

}  // namespace
