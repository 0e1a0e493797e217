#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>

namespace core {

// The lowest and highest sample of a stretch of the song, both in -1 .. 1, the channels mixed.
struct PeakPair {
    float low = 0;
    float high = 0;
};

// The min/max envelope of a whole song, one pair per column of framesPerColumn frames. Worker
// threads fill it in any order while the window draws what is there: each column is written
// once, then published, and a reader sees only published columns.
class SongPeaks {
public:
    SongPeaks(int sampleRate, int64_t frames, int framesPerColumn);

    int sampleRate() const { return sampleRate_; }
    int64_t frames() const { return frames_; }
    int framesPerColumn() const { return framesPerColumn_; }
    std::size_t columnCount() const { return columnCount_; }
    double msPerColumn() const;
    // The column that holds the song time, clamped to the song.
    std::size_t columnAt(double ms) const;
    // Where a column starts, in song milliseconds.
    double msOfColumn(std::size_t column) const;

    // Writer side: sets `count` columns from `first` and publishes them. Columns outside the song
    // are ignored; a column is published once.
    void publish(std::size_t first, const PeakPair* values, std::size_t count);

    bool ready(std::size_t column) const;
    // A column not yet published reads as silence.
    PeakPair column(std::size_t column) const;
    // Lowest and highest over the published columns of [first, last); silence when none is.
    PeakPair span(std::size_t first, std::size_t last) const;
    // How many columns are published; grows with every publish, so a view knows when to draw.
    std::size_t publishedCount() const { return published_.load(std::memory_order_acquire); }
    bool complete() const { return publishedCount() == columnCount_; }

private:
    int sampleRate_;
    int64_t frames_;
    int framesPerColumn_;
    std::size_t columnCount_;
    std::unique_ptr<PeakPair[]> columns_;
    std::unique_ptr<std::atomic<bool>[]> ready_;
    std::atomic<std::size_t> published_{0};
};

}  // namespace core
