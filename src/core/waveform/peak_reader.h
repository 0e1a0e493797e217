#pragma once

#include <memory>
#include <string>

#include "core/waveform/song_peaks.h"

namespace core {

// Reads the peaks of a song off the caller's thread; the audio engine implements it with the
// same decode that playback uses, so the picture and the sound agree to the sample.
class PeakReader {
public:
    virtual ~PeakReader() = default;
    // Cancels any reading before, then starts reading the song at `path` (UTF-8) and returns at
    // once with the peaks, which fill as the song is read. Throws AudioError when the song
    // cannot be opened.
    virtual std::shared_ptr<const SongPeaks> read(const std::string& path) = 0;
    // Stops the reading at once; the peaks keep what was published.
    virtual void cancel() = 0;
};

}  // namespace core
