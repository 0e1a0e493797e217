#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/lyrics/lrc_rows.h"
#include "core/songs/song_tags.h"

namespace core {

// Lyrics as a song's tags keep them, made from LRC text and back.

// From UTF-8 LRC text: the text itself with its lines ending in LF (a byte-order mark and the
// CR of CR LF dropped, bytes otherwise kept), the lyric lines' texts without their tags, and
// an entry for every time tag (per word where the text has "<mm:ss.xx>" word times).
LyricsForSong lyricsForSong(std::string_view lrcText);

// The synchronised entries of lyric rows, sorted by time (rows of the same time keep their
// order). A row has an entry per time tag cell; a text with word times gives the words too.
std::vector<TimedText> syncedEntries(const LrcRows& rows);

// The text has a lyric line with a time tag.
bool isTimedLrcText(std::string_view text);

// LRC text of what a song holds, for the grid and the preview: the unsynchronised text when it
// has a timed line, otherwise the synchronised entries as LRC lines (an entry beginning with
// a line feed starts a line, as does every entry of a frame that has none), otherwise nothing.
std::optional<std::string> storedLrcText(const StoredLyrics& stored);

}  // namespace core
