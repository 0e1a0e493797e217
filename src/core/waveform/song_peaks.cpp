/*
 * Holds a song's envelope so that it can be drawn while other threads still fill it. Publishing
 * writes a column's values, then its ready flag, then the shared count; readers test the flag
 * before they touch the values.
 */
#include "core/waveform/song_peaks.h"

#include <algorithm>

namespace core {

// The later members are computed from the clamped ones, so their declaration order matters; a
// partial last column counts as a whole one.
SongPeaks::SongPeaks(int sampleRate, int64_t frames, int framesPerColumn)
    : sampleRate_(std::max(1, sampleRate)),
      frames_(std::max<int64_t>(0, frames)),
      framesPerColumn_(std::max(1, framesPerColumn)),
      columnCount_(std::size_t((frames_ + framesPerColumn_ - 1) / framesPerColumn_)),
      columns_(new PeakPair[columnCount_]),
      ready_(new std::atomic<bool>[columnCount_]) {
    for (std::size_t i = 0; i < columnCount_; ++i)
        ready_[i].store(false, std::memory_order_relaxed);
}

double SongPeaks::msPerColumn() const {
    return 1000.0 * framesPerColumn_ / sampleRate_;
}

std::size_t SongPeaks::columnAt(double ms) const {
    // Written as a negation so that NaN also gives column 0.
    if (columnCount_ == 0 || !(ms > 0)) return 0;
    const double column = ms / msPerColumn();
    // Compared as doubles first, because converting a value too large for size_t is undefined.
    return column >= double(columnCount_ - 1) ? columnCount_ - 1 : std::size_t(column);
}

double SongPeaks::msOfColumn(std::size_t column) const {
    return double(column) * msPerColumn();
}

void SongPeaks::publish(std::size_t first, const PeakPair* values, std::size_t count) {
    std::size_t added = 0;
    for (std::size_t i = 0; i < count && first + i < columnCount_; ++i) {
        const std::size_t at = first + i;
        // A published column may be in use by a reader, so its first values stay.
        if (ready_[at].load(std::memory_order_relaxed)) continue;
        columns_[at] = values[i];
        // Pairs with the acquire in ready(): whoever sees true also sees the values.
        ready_[at].store(true, std::memory_order_release);
        ++added;
    }
    published_.fetch_add(added, std::memory_order_release);
}

bool SongPeaks::ready(std::size_t column) const {
    return column < columnCount_ && ready_[column].load(std::memory_order_acquire);
}

PeakPair SongPeaks::column(std::size_t column) const {
    return ready(column) ? columns_[column] : PeakPair{};
}

PeakPair SongPeaks::span(std::size_t first, std::size_t last) const {
    last = std::min(last, columnCount_);
    PeakPair result{};
    bool any = false;
    for (std::size_t i = first; i < last; ++i) {
        if (!ready(i)) continue;
        const PeakPair& pair = columns_[i];
        // The first published pair replaces the initial zeros; otherwise a stretch of 0.2 .. 0.5
        // would report a low of 0.
        result.low = any ? std::min(result.low, pair.low) : pair.low;
        result.high = any ? std::max(result.high, pair.high) : pair.high;
        any = true;
    }
    return result;
}

}  // namespace core
