#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A mono song of coded clicks over quiet noise. Every 100 ms a click starts with a sharp onset
// and carries its own number in a 12 ms chord of three tones (a digit each, each digit in its own
// band), so each click in a recording tells which song time it is, also after a seek and also
// slowed down by a time stretcher. The noise between the clicks never repeats, so a recording can
// be matched sample by sample against the song to see where continuous audio ends.
struct ClickTrack {
    int sampleRate = 0;
    std::vector<float> samples;        // exactly what a 16-bit file of the track decodes to
    std::vector<int64_t> clickFrames;  // the onset of click n, in song frames
};

ClickTrack makeClickTrack(int sampleRate, int seconds);

// Writes the track as a 16-bit PCM WAV file; throws std::runtime_error on failure.
void writeWav(const std::string& path, const ClickTrack& track);

// A click found in a recording: its onset (a sample index of the recording) and its number, or
// -1 where its tones cannot be read.
struct HeardClick {
    int64_t onset;
    int number;
};

// Finds the clicks in a mono recording made at `rate`. `speedAt` tells the playback speed at a
// sample of the recording: below 1 the chords last longer.
std::vector<HeardClick> findClicks(const std::vector<float>& recording, int rate,
                                   double (*speedAt)(const void* context, int64_t sample) = nullptr,
                                   const void* context = nullptr);
