#pragma once

#include <string>
#include <vector>

#include "core/lyrics/text_encoding.h"
#include "core/songs/song_tags.h"

namespace core {

// What became of one song of a batch: an empty error when the lyrics were written.
struct EmbedOutcome {
    std::string song;
    std::string error;
};

// Writes one LRC file into each song, for scripts and whole albums. The file is read once
// (IoError when it cannot be), UTF-16 and GB18030 files as UTF-8, the encoding tags hold; a
// song that fails does not stop the others.
std::vector<EmbedOutcome> embedLyricsInSongs(const std::string& lyricsPath,
                                             const std::vector<std::string>& songs, SongTags& tags,
                                             TextConverter& converter);

}  // namespace core
