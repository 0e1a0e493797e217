/*
 * Decodes a stretch of a song as reference samples and finds the first frame where heard audio
 * departs from it.
 */
#include "audio/stepped_player.h"

#include <cmath>

#include "audio/audio_decoder.h"
#include "audio/audio_test_support.h"

int64_t firstDifference(const std::vector<float>& heard, const std::vector<float>& expected,
                        std::size_t channels) {
    // Different lengths count as a difference at frame 0, even where the shared part agrees.
    if (heard.size() != expected.size()) return 0;
    for (std::size_t i = 0; i < heard.size(); ++i) {
        // Samples are interleaved: with 2 channels, index 7 lies in frame 3.
        if (std::abs(heard[i] - expected[i]) >= 1e-5f) return static_cast<int64_t>(i / channels);
    }
    return -1;
}

std::vector<float> songFrames(const std::string& path, int64_t from, std::size_t frames) {
    auto decoder = openAudioDecoder(path);
    const auto channels = static_cast<std::size_t>(decoder->channels());
    auto samples = decodeFrames(*decoder, static_cast<std::size_t>(from) + frames);
    samples.erase(
        samples.begin(),
        samples.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(from) * channels));
    return samples;
}
