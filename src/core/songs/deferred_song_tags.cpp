/*
 * Passes each tag operation through tags(), which makes the real object on first use and keeps it
 * for later calls.
 */
#include "core/songs/deferred_song_tags.h"

#include <utility>

#include "core/lyrics/io_error.h"

namespace core {

DeferredSongTags::DeferredSongTags(Factory makeTags) : makeTags_(std::move(makeTags)) {}

SongTags& DeferredSongTags::tags() {
    if (!tags_) {
        // A factory that throws leaves tags_ empty, as does one that returns null, so the next
        // call runs it again.
        tags_ = makeTags_();
        if (!tags_) throw IoError("The song tags could not be read or written");
    }
    return *tags_;
}

SongInfo DeferredSongTags::readInfo(const std::string& songPath) {
    return tags().readInfo(songPath);
}

StoredLyrics DeferredSongTags::readLyrics(const std::string& songPath) {
    return tags().readLyrics(songPath);
}

void DeferredSongTags::writeLyrics(const std::string& songPath, const LyricsForSong& lyrics) {
    tags().writeLyrics(songPath, lyrics);
}

}  // namespace core
