/*
 * Builds a song of numbered clicks, stores it as a WAV file and finds the same clicks again in a
 * recording. makeClickTrack turns each click's number into three octal digits sounded together,
 * and readNumber decodes them; both go through toneFrequency, so a change to the bands reaches
 * both sides. Samples pass through quantised before they are kept, so the track in memory equals
 * what writeWav stores. findClicks locates onsets by their level after quiet and hands them to
 * readNumber.
 */
#include "audio/heard_time/click_track.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <numbers>
#include <stdexcept>

namespace {

constexpr int kDigits = 3;  // octal digits: 512 click numbers, 51.2 s without a repeat
constexpr double kClickSeconds = 0.012;
constexpr double kToneLevel = 0.2;  // each of the three: together 0.6 at the onset
constexpr double kNoiseLevel = 0.02;
constexpr double kOnsetThreshold = 0.25;  // far above the noise, half the click

// Each digit sounds at once in its own band, so that a time stretcher, which smears sounds
// that follow each other closely, keeps the number readable.
double toneFrequency(int position, int digit) {
    // The bands are 1500 to 2900, 3300 to 4700 and 5100 to 6500 Hz: digits lie 200 Hz apart, bands
    // 400 Hz.
    return 1500.0 + 1800.0 * position + 200.0 * digit;
}

float quantised(double value) {
    // The upper bound is one step below 1.0, because 1.0 would scale to 32768, which an int16_t
    // cannot hold.
    const auto level =
        static_cast<int16_t>(std::lround(std::clamp(value, -1.0, 32767.0 / 32768) * 32768));
    return static_cast<float>(level) / 32768.0f;
}

// Power of `frequency` in samples [from, to), by the Goertzel recurrence.
double tonePower(const std::vector<float>& samples, int64_t from, int64_t to, int rate,
                 double frequency) {
    const double coefficient = 2 * std::cos(2 * std::numbers::pi * frequency / rate);
    double previous = 0, beforePrevious = 0;
    for (int64_t i = from; i < to; ++i) {
        const double current =
            samples[static_cast<std::size_t>(i)] + coefficient * previous - beforePrevious;
        beforePrevious = previous;
        previous = current;
    }
    // The power is not normalised for length, so it can be compared only with powers of an equally
    // long window.
    return previous * previous + beforePrevious * beforePrevious -
           coefficient * previous * beforePrevious;
}

int readNumber(const std::vector<float>& recording, int64_t onset, int rate, double speed) {
    // Half a millisecond is cut off at both ends to keep the chord's edges out. At 44100 Hz and
    // speed 1 the window runs from onset + 22 to onset + 507; at speed 0.5 from onset + 44 to
    // onset + 1014, as the chord lasts twice as long.
    const int64_t from = onset + static_cast<int64_t>(0.0005 * rate / speed);
    const int64_t to = onset + static_cast<int64_t>((kClickSeconds - 0.0005) * rate / speed);
    if (to > static_cast<int64_t>(recording.size())) return -1;
    int number = 0;
    for (int position = 0; position < kDigits; ++position) {
        std::array<double, 8> power{};
        for (int digit = 0; digit < 8; ++digit) {
            power[static_cast<std::size_t>(digit)] =
                tonePower(recording, from, to, rate, toneFrequency(position, digit));
        }
        auto sorted = power;
        std::sort(sorted.begin(), sorted.end());
        if (sorted[7] < 4 * sorted[6]) return -1;  // no clear tone: not one of our clicks
        const auto best = std::max_element(power.begin(), power.end()) - power.begin();
        // Position 0 is the most significant digit: 1, 2, 3 gives 1, then 10, then 83.
        number = number * 8 + static_cast<int>(best);
    }
    return number;
}

}  // namespace

ClickTrack makeClickTrack(int sampleRate, int seconds) {
    ClickTrack track;
    track.sampleRate = sampleRate;
    const auto frames = static_cast<std::size_t>(sampleRate) * static_cast<std::size_t>(seconds);
    std::vector<double> signal(frames);
    // A fixed seed makes the noise, and so the whole track, the same on each run.
    uint32_t random = 12345;
    for (double& sample : signal) {
        random = random * 1664525u + 1013904223u;
        sample = kNoiseLevel * (static_cast<double>(random >> 8) / (1 << 24) * 2 - 1);
    }
    const auto clickFrames = static_cast<std::size_t>(kClickSeconds * sampleRate);
    for (int number = 0;; ++number) {
        // Onsets at 50 ms, 150 ms, ...: on whole frames, so the song time is exact.
        const auto onset = static_cast<std::size_t>(sampleRate) * (2 * number + 1) / 20;
        // The loop's way out: a click that would not fit before the end is left out.
        if (onset + clickFrames >= frames) break;
        track.clickFrames.push_back(static_cast<int64_t>(onset));
        // Without noise under it the chord starts at 0.6, three cosines at their peak.
        for (std::size_t i = 0; i < clickFrames; ++i) signal[onset + i] = 0;
        for (int position = 0; position < kDigits; ++position) {
            const int shift = 3 * (kDigits - 1 - position);
            const double frequency = toneFrequency(position, (number >> shift) & 7);
            for (std::size_t i = 0; i < clickFrames; ++i) {
                // Cosines start at their peak: the onset is one sharp sample.
                signal[onset + i] += kToneLevel * std::cos(2 * std::numbers::pi * frequency *
                                                           static_cast<double>(i) / sampleRate);
            }
        }
    }
    track.samples.reserve(frames);
    for (double sample : signal) track.samples.push_back(quantised(sample));
    return track;
}

void writeWav(const std::string& path, const ClickTrack& track) {
    std::ofstream out(path, std::ios::binary);
    const auto put32 = [&](uint32_t value) {
        for (int i = 0; i < 4; ++i) out.put(static_cast<char>((value >> (8 * i)) & 0xff));
    };
    const auto put16 = [&](uint16_t value) {
        out.put(static_cast<char>(value & 0xff));
        out.put(static_cast<char>(value >> 8));
    };
    const auto dataBytes = static_cast<uint32_t>(track.samples.size() * 2);
    const auto rate = static_cast<uint32_t>(track.sampleRate);
    out.write("RIFF", 4);
    // The RIFF size leaves out the first 8 bytes of the 44-byte header.
    put32(36 + dataBytes);
    out.write("WAVEfmt ", 8);
    put32(16);
    put16(1);  // PCM
    put16(1);  // mono
    put32(rate);
    put32(rate * 2);
    put16(2);
    put16(16);
    out.write("data", 4);
    put32(dataBytes);
    for (float sample : track.samples) {
        put16(static_cast<uint16_t>(static_cast<int16_t>(std::lround(sample * 32768.0f))));
    }
    if (!out) throw std::runtime_error("cannot write " + path);
}

std::vector<HeardClick> findClicks(const std::vector<float>& recording, int rate,
                                   double (*speedAt)(const void* context, int64_t sample),
                                   const void* context) {
    std::vector<HeardClick> clicks;
    const auto quietNeeded = static_cast<int64_t>(0.02 * rate);
    int64_t quiet = 0;
    const auto size = static_cast<int64_t>(recording.size());
    for (int64_t i = 0; i < size; ++i) {
        if (std::abs(recording[static_cast<std::size_t>(i)]) < kOnsetThreshold) {
            ++quiet;
            continue;
        }
        // A loud sample without 20 ms of quiet before it (882 samples at 44100 Hz) only restarts
        // the count, so a recording that opens inside a click does not report that click.
        if (quiet >= quietNeeded) {
            const double speed = speedAt ? speedAt(context, i) : 1.0;
            clicks.push_back({i, readNumber(recording, i, rate, speed)});
            // Steps over the rest of the chord, whose waveform keeps crossing the threshold.
            i += static_cast<int64_t>(kClickSeconds * rate / speed);
        }
        quiet = 0;
    }
    return clicks;
}
