#pragma once

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "core/waveform/peak_cache.h"
#include "core/waveform/peak_reader.h"

// At the closest zoom about 2 s of song span a strip of 1000 px or more: a column of 64 frames
// (1.5 ms at 44.1 kHz) is then no wider than a pixel.
inline constexpr int kPeakFramesPerColumn = 64;

struct PeakReaderSettings {
    int threads = 0;  // 0: one per core
    int framesPerColumn = kPeakFramesPerColumn;
    // The pieces of the song that the workers take in turn, from the start: small enough that
    // the picture fills from the left and no worker is left with a long piece at the end.
    double segmentSeconds = 5;
    std::string cacheFolder = core::defaultPeakCacheFolder();  // empty: no cache
};

// Reads a song's peaks with the decoders that playback uses (the song's own frames at its own
// rate), one worker thread per core. Each worker opens its own decoder and takes the next
// segment in turn; the first worker starts on the decoder that read() opened, at the song's
// start, so the beginning of the picture comes first. Complete peaks go to the cache; a song
// found there is complete at once. Call read() and cancel() from one thread.
class EnginePeakReader final : public core::PeakReader {
public:
    explicit EnginePeakReader(PeakReaderSettings settings = {});
    ~EnginePeakReader() override;
    EnginePeakReader(const EnginePeakReader&) = delete;
    EnginePeakReader& operator=(const EnginePeakReader&) = delete;

    std::shared_ptr<const core::SongPeaks> read(const std::string& path) override;
    void cancel() override;

    struct Job;

private:
    PeakReaderSettings settings_;
    std::shared_ptr<Job> job_;
    std::vector<std::thread> workers_;
};
