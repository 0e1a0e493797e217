/*
 * Prepares the lyrics once, then writes the same prepared value into each song in turn and
 * collects one outcome per song, in the order given.
 */
#include "core/songs/embed_lyrics.h"

#include <exception>

#include "core/lyrics/lyrics_file.h"
#include "core/songs/embedded_lyrics.h"

namespace core {

std::vector<EmbedOutcome> embedLyricsInSongs(const std::string& lyricsPath,
                                             const std::vector<std::string>& songs, SongTags& tags,
                                             TextConverter& converter) {
    // Reading and converting stand outside the try, so a failure here ends the whole batch before
    // any song is written.
    std::string text = readLyricsFile(lyricsPath);
    const TextEncoding encoding = detectEncoding(text);
    if (encoding != TextEncoding::Utf8)
        text = converter.convert(text, encoding, TextEncoding::Utf8);
    const LyricsForSong lyrics = lyricsForSong(text);

    std::vector<EmbedOutcome> outcomes;
    for (const std::string& song : songs) {
        EmbedOutcome& outcome = outcomes.emplace_back(EmbedOutcome{song, {}});
        try {
            tags.writeLyrics(song, lyrics);
        } catch (const std::exception& error) {
            outcome.error = error.what();
            // An empty error stands for success, so an exception without a message still needs
            // some text.
            if (outcome.error.empty()) outcome.error = "?";
        }
    }
    return outcomes;
}

}  // namespace core
