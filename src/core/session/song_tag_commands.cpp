// The song's own tags: its information into the boxes, its lyrics into the grid and back.
#include <algorithm>
#include <exception>

#include "core/lyrics/io_error.h"
#include "core/lyrics/lrc_reader.h"
#include "core/lyrics/lrc_writer.h"
#include "core/lyrics/text_lyrics_reader.h"
#include "core/session/file_access.h"
#include "core/session/notice.h"
#include "core/session/session.h"
#include "core/songs/embedded_lyrics.h"
#include "core/songs/song_tags.h"

namespace core {

namespace {

// Stands in where no tag reader is set. Reading finds nothing, which the session takes as a song
// without tags. Writing throws, so saveLyricsToSong ends before it can report success.
class NoSongTags final : public SongTags {
public:
    SongInfo readInfo(const std::string&) override { return {}; }
    StoredLyrics readLyrics(const std::string&) override { return {}; }
    void writeLyrics(const std::string&, const LyricsForSong&) override {
        throw IoError("不能在歌曲里保存歌词!");
    }
};

// Ties a box to the matching member of SongInfo through a member pointer, so one loop can serve
// every entry of kTagFields.
struct TagField {
    SongField field;
    std::string SongInfo::*value;
};

constexpr TagField kTagFields[] = {{SongField::Title, &SongInfo::title},
                                   {SongField::Artist, &SongInfo::artist},
                                   {SongField::Album, &SongInfo::album}};

// Tags are UTF-8; the boxes hold the document's encoding.
std::string inDocumentEncoding(const std::string& utf8, const LyricsDocument& document,
                               TextConverter& converter) {
    if (document.encoding() == TextEncoding::Utf8) return utf8;
    return converter.convert(utf8, TextEncoding::Utf8, document.encoding());
}

// Sets the boxes from the song's values; `onlyEmpty` keeps every box that holds something.
void putSongInfo(const SongInfo& info, bool onlyEmpty, LyricsDocument& document,
                 TextConverter& converter) {
    for (const TagField& tag : kTagFields) {
        const std::string& value = info.*tag.value;
        // An empty value never clears a box, not even when onlyEmpty is false: a song with a title
        // but no album leaves the album box as it was.
        if (value.empty() || (onlyEmpty && !document.songField(tag.field).empty())) continue;
        document.setSongField(tag.field, inDocumentEncoding(value, document, converter));
    }
}

}  // namespace

// Built on the first call and kept until the program ends. The caller gets a reference and must
// not delete it.
SongTags& noSongTags() {
    static NoSongTags none;
    return none;
}

// Shows the notice itself when it returns false, so a command only has to return. The empty name
// is tested first because it has a notice of its own.
bool Session::currentSongAvailable() {
    if (songs_.text.empty()) {
        notices_.show(Notice::OpenSongFirst);
        return false;
    }
    if (!files_.exists(songs_.text)) {
        notices_.show(Notice::SongMissing);
        return false;
    }
    return true;
}

// Runs whenever a song is opened or chosen, so it shows no notice: no song, a missing file or
// unreadable tags just leave the boxes alone.
void Session::fillEmptySongInfoFromTags() {
    const bool allFilled = std::all_of(
        std::begin(kTagFields), std::end(kTagFields),
        [this](const TagField& tag) { return !document_.songField(tag.field).empty(); });
    // With every box filled there is nothing to add, so the song file isn't read at all.
    if (allFilled || songs_.text.empty() || !files_.exists(songs_.text)) return;
    SongInfo info;
    try {
        info = songTags_->readInfo(songs_.text);
    } catch (const std::exception&) {
        return;  // a song without readable tags is still a song to time
    }
    putSongInfo(info, true, document_, converter_);
    history_.record(document_);
}

// Unlike the fill on opening, this overwrites boxes that hold something. The tags are read before
// any box is set, so an exception from readInfo reaches the caller with the document unchanged.
void Session::fillSongInfoFromTags() {
    if (!currentSongAvailable()) return;
    putSongInfo(songTags_->readInfo(songs_.text), false, document_, converter_);
    history_.record(document_);
}

// Reads and checks the stored lyrics before touching the document, so a song without lyrics
// changes nothing. The document is recorded once, at the end, which makes lyrics and boxes a
// single step.
std::optional<GridCell> Session::openLyricsFromSong(GridCell current) {
    if (!currentSongAvailable()) return std::nullopt;
    const StoredLyrics stored = songTags_->readLyrics(songs_.text);
    const std::optional<std::string> lrc = storedLrcText(stored);
    if (!lrc && stored.text.empty()) {
        notices_.show(Notice::NoLyricsInSong);
        return std::nullopt;
    }
    // Kept before setEncoding below, because the boxes still hold text in this encoding and must
    // be converted from it.
    const TextEncoding previousEncoding = document_.encoding();
    if (lrc) {
        LrcDocument document = parseLrc(*lrc);
        document_.setEncoding(TextEncoding::Utf8);
        document_.setSongInfo(std::move(document.header));
        document_.replaceLines(document.rows.lyricRows());
        document_.setLayout(std::move(document.layout));
    } else {
        // Lyrics without times open as a text file does: one line each, the boxes kept.
        std::vector<LyricRow> rows = rowsFromTextLines(parseTextLyrics(stored.text));
        // The boxes survive in this branch, so their text has to follow the document to UTF-8. In
        // the branch above, the header replaces them instead.
        for (const TagField& tag : kTagFields) {
            if (previousEncoding == TextEncoding::Utf8) break;
            document_.setSongField(
                tag.field, converter_.convert(document_.songField(tag.field), previousEncoding,
                                              TextEncoding::Utf8));
        }
        document_.setEncoding(TextEncoding::Utf8);
        document_.replaceLines(std::move(rows));
        document_.setLayout({{}, lineEndOf(stored.text)});
    }
    // Boxes the stored lyrics leave empty take the song's own information, in the same step.
    try {
        // The document is UTF-8 in both branches by now, so the values go in unconverted. A
        // failure here must not lose the lyrics already placed in the grid.
        putSongInfo(songTags_->readInfo(songs_.text), true, document_, converter_);
    } catch (const std::exception&) {
    }
    history_.record(document_);
    return cellWithinLines(current);
}

void Session::saveLyricsToSong() {
    if (!currentSongAvailable()) return;
    std::string lrc = formatLrc(document_.songInfo(), document_.lines());
    if (document_.encoding() != TextEncoding::Utf8)
        lrc = converter_.convert(lrc, document_.encoding(), TextEncoding::Utf8);
    // The success notice comes after the write, so an exception from writeLyrics skips it and goes
    // on to the caller.
    songTags_->writeLyrics(songs_.text, lyricsForSong(lrc));
    notices_.show(Notice::LyricsSavedInSong);
}

// Asks quietly for loadPreview, which runs at each play: a missing song, unreadable tags and
// lyrics that storedLrcText can't give as LRC all end as nullopt, without a notice.
std::optional<std::string> Session::storedLyricsOfSong() {
    if (songs_.text.empty() || !files_.exists(songs_.text)) return std::nullopt;
    try {
        return storedLrcText(songTags_->readLyrics(songs_.text));
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

}  // namespace core
