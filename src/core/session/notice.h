#pragma once

namespace core {

// What a command tells the user without failing: the user interface words and shows it.
enum class Notice {
    SongMissing,      // Play: the named song is no file
    SongNotPlayable,  // Play: the player could not load or start it (an error dialog)
    OpenSongFirst,    // even distribution without a song
    OpenLyricsFirst,  // even distribution without lyrics
    NoLyricsInSong,   // opening a song's lyrics: it holds none
    LyricsSavedInSong,
};

class NoticeBoard {
public:
    virtual ~NoticeBoard() = default;
    virtual void show(Notice notice) = 0;
};

}  // namespace core
