#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/waveform/peak_reader.h"

// A song's signal: the sample (channels mixed, -1 .. 1) at each frame.
using TestSignal = std::function<float(int64_t frame)>;

// The peaks of a generated signal, every column published.
std::shared_ptr<core::SongPeaks> peaksOf(int sampleRate, int64_t frames, int framesPerColumn,
                                         const TestSignal& signal);

// A reader that fills the peaks of a generated signal at once, on the caller's thread, whatever
// song it is asked for; it records the songs asked for.
class FakePeakReader final : public core::PeakReader {
public:
    FakePeakReader(int sampleRate, int64_t frames, int framesPerColumn, TestSignal signal)
        : sampleRate_(sampleRate),
          frames_(frames),
          framesPerColumn_(framesPerColumn),
          signal_(std::move(signal)) {}

    std::shared_ptr<const core::SongPeaks> read(const std::string& path) override {
        paths.push_back(path);
        return peaksOf(sampleRate_, frames_, framesPerColumn_, signal_);
    }
    void cancel() override {}

    std::vector<std::string> paths;

private:
    int sampleRate_;
    int64_t frames_;
    int framesPerColumn_;
    TestSignal signal_;
};
