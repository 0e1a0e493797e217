/*
 * Builds song peaks from a generated signal: a column holds the lowest and highest sample of its
 * framesPerColumn frames, and the columns are published together before the caller gets them.
 */
#include "support/fake_peak_reader.h"

#include <algorithm>

std::shared_ptr<core::SongPeaks> peaksOf(int sampleRate, int64_t frames, int framesPerColumn,
                                         const TestSignal& signal) {
    auto peaks = std::make_shared<core::SongPeaks>(sampleRate, frames, framesPerColumn);
    std::vector<core::PeakPair> columns(peaks->columnCount());
    for (std::size_t column = 0; column < columns.size(); ++column) {
        const int64_t first = int64_t(column) * framesPerColumn;
        // Cut at the song's end: with 10 frames at 4 per column, the column starting at frame 8
        // ends at 10, not 12.
        const int64_t last = std::min(frames, first + framesPerColumn);
        core::PeakPair pair{signal(first), signal(first)};
        for (int64_t frame = first + 1; frame < last; ++frame) {
            pair.low = std::min(pair.low, signal(frame));
            pair.high = std::max(pair.high, signal(frame));
        }
        columns[column] = pair;
    }
    peaks->publish(0, columns.data(), columns.size());
    return peaks;
}
