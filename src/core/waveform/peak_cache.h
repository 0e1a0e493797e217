#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "core/waveform/song_peaks.h"

namespace core {

// What a song's cached peaks stand for: the file as it was when they were read, and the column
// size they were read with.
struct PeakCacheKey {
    std::string path;
    int64_t size = 0;
    int64_t modifiedNs = 0;
    int framesPerColumn = 0;

    bool operator==(const PeakCacheKey&) const = default;
};

// The key of the file at `path` as it is now; none when it cannot be looked at.
std::optional<PeakCacheKey> peakCacheKeyOf(const std::string& path, int framesPerColumn);

// $XDG_CACHE_HOME/Tunemark, or ~/.cache/Tunemark.
std::string defaultPeakCacheFolder();

// Peaks of whole songs kept in a folder, one file per song, so a song opened again shows its
// picture at once. A file that is missing, stale, cut short or damaged is a miss, never an
// error: the cache only ever saves a decode.
class PeakCache {
public:
    // An empty folder turns the cache off.
    explicit PeakCache(std::string folder) : folder_(std::move(folder)) {}

    // The complete peaks kept for `key`, or null.
    std::shared_ptr<SongPeaks> load(const PeakCacheKey& key) const;
    // Keeps complete peaks for `key`, replacing the file at once; false when it could not be
    // written (no harm done: the next read decodes again).
    bool store(const PeakCacheKey& key, const SongPeaks& peaks) const;
    // The file that holds a song's peaks.
    std::string fileFor(const std::string& songPath) const;

private:
    std::string folder_;
};

}  // namespace core
