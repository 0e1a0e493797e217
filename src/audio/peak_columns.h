#pragma once

#include <cstddef>

#include "core/waveform/song_peaks.h"

// The lowest and highest of `count` samples, clamped to -1 .. 1 (a decoded MP3 may overshoot, and
// what is played is clipped there); silence for none.
core::PeakPair peakOf(const float* samples, std::size_t count);

// One pair per `framesPerColumn` frames of `frames` interleaved frames of `channels`, the
// channels mixed; the last column takes what remains. Writes ceil(frames / framesPerColumn) pairs.
void columnsOf(const float* samples, std::size_t frames, int channels, int framesPerColumn,
               core::PeakPair* out);
