#pragma once

#include "core/songs/song_tags.h"

namespace tags {

// Song tags through TagLib: MP3 and WAV keep lyrics in ID3v2.4 (USLT, SYLT), FLAC, Ogg Vorbis
// and Opus in Vorbis comments (LYRICS, UNSYNCEDLYRICS). Writing goes through a checked copy
// (see rewriteSongSafely); other formats are read for their information only.
class TagLibSongTags final : public core::SongTags {
public:
    core::SongInfo readInfo(const std::string& songPath) override;
    core::StoredLyrics readLyrics(const std::string& songPath) override;
    void writeLyrics(const std::string& songPath, const core::LyricsForSong& lyrics) override;
};

}  // namespace tags
