/*
 * Builds a WAV file in memory with clicks at known times. generateClickTrack lists the click
 * times, draws a click at each into a mono buffer, then writes the header and the samples,
 * repeating each sample for every channel. The sound is placed from the same list the caller gets,
 * so the two agree to within one frame.
 */
#include "core/timing/click_track.h"

#include <cmath>
#include <numbers>

namespace core {

namespace {

constexpr double kClickFrequency = 2000.0;  // high, so it is heard sharply on small speakers
constexpr double kClickSeconds = 0.015;
// The level falls to about 37 % every 3 ms, so at the cut after 15 ms less than 1 % is left.
constexpr double kDecaySeconds = 0.003;
constexpr double kClickLevel = 0.6;

// Multiplies before dividing, in 64 bits, and drops a part frame: 15 ms at 44100 is 661.5 and
// gives 661.
int64_t framesOf(int64_t ms, int sampleRate) {
    return ms * sampleRate / 1000;
}

void put16(std::string& out, uint16_t value) {
    out.push_back(static_cast<char>(value & 0xff));
    out.push_back(static_cast<char>(value >> 8));
}

// Low byte first, as WAV files store numbers: 0x01020304 is written as 04 03 02 01.
void put32(std::string& out, uint32_t value) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xff));
}

std::string wavHeader(int sampleRate, int channels, uint32_t dataBytes) {
    const auto blockAlign = static_cast<uint16_t>(channels * 2);
    std::string header;
    header.append("RIFF");
    // The RIFF size leaves out its own first 8 bytes: 4 for "WAVE", 24 for the format chunk and 8
    // for the data chunk's head make the 36.
    put32(header, 36 + dataBytes);
    header.append("WAVEfmt ");
    put32(header, 16);
    put16(header, 1);  // PCM
    put16(header, static_cast<uint16_t>(channels));
    put32(header, static_cast<uint32_t>(sampleRate));
    put32(header, static_cast<uint32_t>(sampleRate) * blockAlign);
    put16(header, blockAlign);
    put16(header, 16);
    header.append("data");
    put32(header, dataBytes);
    return header;
}

}  // namespace

ClickTrack generateClickTrack(const ClickTrackLayout& layout) {
    ClickTrack track;
    const int rate = layout.sampleRate;
    for (int n = 0; n < layout.clicks; ++n)
        track.clickTimesMs.push_back(layout.leadInMs + n * layout.beatMs);
    // The last click comes clicks - 1 beats after the first: a lead-in of 1000, 4 clicks 500 apart
    // and a tail of 800 give 3300 ms.
    track.lengthMs = layout.leadInMs + (layout.clicks - 1) * layout.beatMs + layout.tailMs;

    std::vector<int16_t> mono(static_cast<std::size_t>(framesOf(track.lengthMs, rate)), 0);
    const auto clickFrames = static_cast<std::size_t>(kClickSeconds * rate);
    for (const int32_t clickMs : track.clickTimesMs) {
        const auto onset = static_cast<std::size_t>(framesOf(clickMs, rate));
        // The second test cuts off a click that would run past the end of the track, as with a
        // tail shorter than the click.
        for (std::size_t i = 0; i < clickFrames && onset + i < mono.size(); ++i) {
            const double t = static_cast<double>(i) / rate;
            // A cosine starts at its peak: the click is heard from its very first sample.
            const double value = kClickLevel * std::exp(-t / kDecaySeconds) *
                                 std::cos(2 * std::numbers::pi * kClickFrequency * t);
            // The peak is 0.6 * 32767, about 19660, so the value fits 16 bits. It is assigned, not
            // added, so a click overlapping the one before replaces it.
            mono[onset + i] = static_cast<int16_t>(std::lround(value * 32767));
        }
    }

    const auto dataBytes = static_cast<uint32_t>(mono.size() * 2 * layout.channels);
    track.wavBytes = wavHeader(rate, layout.channels, dataBytes);
    track.wavBytes.reserve(track.wavBytes.size() + dataBytes);
    for (const int16_t sample : mono) {
        for (int channel = 0; channel < layout.channels; ++channel)
            put16(track.wavBytes, static_cast<uint16_t>(sample));
    }
    return track;
}

}  // namespace core
