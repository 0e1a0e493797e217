#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace core {

// A song file's own tags as far as the lyrics editor uses them. All text is UTF-8, the
// encoding tags store it in.

struct SongInfo {
    std::string title;
    std::string artist;
    std::string album;
};

// One entry of synchronised lyrics: a line, or a word of a line, and when it is sung.
struct TimedText {
    uint32_t timeMs = 0;
    std::string text;
    bool operator==(const TimedText&) const = default;
};

// The lyrics a song holds: the unsynchronised lyrics text (which may be LRC text) and the
// synchronised entries, in the order stored. Either may be empty.
struct StoredLyrics {
    std::string text;
    std::vector<TimedText> synced;
};

// What is written into a song: the LRC text, the lyrics as plain text (no times), and the
// synchronised entries in time order. A word-timed line gives one entry per word; then every
// entry that starts a line but the first begins with "\n", as ID3's SYLT frame marks lines.
struct LyricsForSong {
    std::string lrcText;
    std::string plainText;
    std::vector<TimedText> synced;
};

// Reads and writes a song's tags. A write never leaves the song damaged: it fails with IoError
// (the message the error box shows) and the song as it was, or succeeds whole.
class SongTags {
public:
    virtual ~SongTags() = default;
    // Empty values when the song has none or its tags cannot be read.
    virtual SongInfo readInfo(const std::string& songPath) = 0;
    virtual StoredLyrics readLyrics(const std::string& songPath) = 0;
    virtual void writeLyrics(const std::string& songPath, const LyricsForSong& lyrics) = 0;
};

// Songs without tags, which cannot be written to: what a session reads until it is given tags.
SongTags& noSongTags();

}  // namespace core
