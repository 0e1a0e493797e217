#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace core {

// The even beat that a reaction time is measured against.
struct ClickTrackLayout {
    int sampleRate = 44100;
    int channels = 1;         // 1 or 2; every channel carries the same clicks
    int32_t leadInMs = 1000;  // time to settle before the first click
    int32_t beatMs = 600;     // slow enough to answer each click, fast enough to keep a rhythm
    int clicks = 20;
    int32_t tailMs = 1000;  // after the last click, so a late press still falls inside the song
};

struct ClickTrack {
    std::string wavBytes;               // a complete 16-bit PCM WAV file
    std::vector<int32_t> clickTimesMs;  // when each click starts, in song time
    int32_t lengthMs = 0;
};

// Short clicks with a sharp onset on the beat, silence between them.
ClickTrack generateClickTrack(const ClickTrackLayout& layout = {});

}  // namespace core
