#pragma once

#include <memory>

#include "audio/audio_decoder.h"

// What the player hands the output is at most stereo at 48 kHz: a file of more channels is
// mixed down and one of a higher rate is lowered by a whole factor (192 kHz to 48 kHz, 176.4 kHz
// to 44.1 kHz) with a low-pass filter, before the time stretch for slower playback sees it. The
// stretch then costs what a stereo 48 kHz stream costs, whatever the file holds; the sound server
// would have mixed the file down to its output's channels and rate anyway.
inline constexpr int kMaxOutputChannels = 2;
inline constexpr int kMaxOutputRate = 48000;

// `source` as the output plays it: itself when it fits already, else a decoder that gives its
// frames mixed down (channel 0 left, channel 1 right, the others to both) and at the lower rate.
// Frame n of the result stands for source frame n * factor. A rate that no whole factor up to
// twice the needed one lowers to at most 48 kHz is kept (the channels are still mixed down).
std::unique_ptr<AudioDecoder> fitForOutput(std::unique_ptr<AudioDecoder> source);
