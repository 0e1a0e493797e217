#pragma once

#include <functional>
#include <memory>

#include "core/songs/song_tags.h"

namespace core {

// Stands in for the song tags until a song's tags are first read or written, so the library
// behind them is not loaded before the window shows. A failed creation throws IoError (the
// callers that read quietly already take a throw as "no tags"; a command shows it), and the
// next use tries again.
class DeferredSongTags final : public SongTags {
public:
    using Factory = std::function<std::unique_ptr<SongTags>()>;

    explicit DeferredSongTags(Factory makeTags);

    SongInfo readInfo(const std::string& songPath) override;
    StoredLyrics readLyrics(const std::string& songPath) override;
    void writeLyrics(const std::string& songPath, const LyricsForSong& lyrics) override;

    bool created() const { return tags_ != nullptr; }

private:
    SongTags& tags();

    Factory makeTags_;
    std::unique_ptr<SongTags> tags_;
};

}  // namespace core
