#pragma once

#include "core/songs/song_tags.h"

namespace TagLib {
namespace ID3v2 {
class Tag;
}
namespace Ogg {
class XiphComment;
}
}  // namespace TagLib

namespace tags {

// Lyrics in ID3v2 tags (MP3, WAV): a USLT frame holds the LRC text and a SYLT frame the
// synchronised entries, both UTF-8 with the language "XXX" (not given) and no description;
// the times are milliseconds. Writing replaces every USLT frame and every SYLT frame of lyrics,
// and leaves all other frames.
core::StoredLyrics readId3Lyrics(const TagLib::ID3v2::Tag& tag);
void writeId3Lyrics(TagLib::ID3v2::Tag& tag, const core::LyricsForSong& lyrics);

// Lyrics in Vorbis comments (FLAC, Ogg Vorbis, Opus): LYRICS holds the LRC text and
// UNSYNCEDLYRICS the plain text; other fields stay.
core::StoredLyrics readXiphLyrics(const TagLib::Ogg::XiphComment& comment);
void writeXiphLyrics(TagLib::Ogg::XiphComment& comment, const core::LyricsForSong& lyrics);

}  // namespace tags
