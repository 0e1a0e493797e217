// Open lyrics, Save, and the two line commands.
#include <algorithm>

#include "core/lyrics/lrc_file_name.h"
#include "core/lyrics/lrc_reader.h"
#include "core/lyrics/text_lyrics_reader.h"
#include "core/session/file_access.h"
#include "core/session/session.h"
#include "core/songs/song_folder.h"

namespace core {

namespace {

constexpr SongField kSongFields[] = {SongField::Title, SongField::Artist, SongField::Album,
                                     SongField::Offset};

}  // namespace

std::optional<GridCell> Session::openLyrics(const std::string& path, LyricsFormat chosenInDialog,
                                            GridCell current) {
    // The whole file is read and parsed before anything changes, so a failed read, or a file of
    // more lines than the memory allows (the parsers raise before the document changes), costs no
    // lyrics.
    FileBuffer bytes = files_.readLyrics(path);
    const std::size_t maxRows = maxLyricRowsFor(bytes.size);
    const TextEncoding previousEncoding = document_.encoding();
    const TextEncoding encoding = detectEncoding(bytes.view());
    if (lyricsFormatFor(path, chosenInDialog) == LyricsFormat::Text) {
        std::vector<LyricRow> rows = rowsFromTextLines(parseTextLyrics(bytes.view(), maxRows));
        document_.setEncoding(encoding);
        // A file without a single line empties the lyric rows but keeps their number.
        if (rows.empty()) rows.resize(static_cast<std::size_t>(document_.rowCount() - 1));
        document_.replaceLines(std::move(rows));
        document_.setLayout({{}, lineEndOf(bytes.view())});
        // The song information stays: in the new encoding it must show the same characters,
        // and a later save must not write it in another encoding than the lyrics.
        if (encoding != previousEncoding) {
            for (SongField field : kSongFields) {
                document_.setSongField(field, converter_.convert(document_.songField(field),
                                                                 previousEncoding, encoding));
            }
        }
    } else {
        LrcDocument lrc = parseLrc(std::move(bytes), maxRows);
        document_.setEncoding(encoding);
        document_.setSongInfo(std::move(lrc.header));
        document_.replaceLines(lrc.rows.lyricRows());
        document_.setLayout(std::move(lrc.layout));
    }
    // Undoable, and what was just opened is the saved state.
    history_.record(document_);
    history_.markClean();
    lyricsPath_ = path;
    return cellWithinLines(current);
}

std::optional<GridCell> Session::cellWithinLines(GridCell current) const {
    const int lastRow = document_.rowCount() - 1;
    if (lastRow < 1) return std::nullopt;
    return GridCell{current.column, std::clamp(current.row, 1, lastRow)};
}

std::string Session::proposedLyricsName() const {
    return lrcFileNameFor(songs_.text);
}

std::string Session::proposedLyricsFolder() const {
    // Next to the song, where playing it finds the lyrics again.
    std::string folder = songFolderOf(songs_.text);
    return folder.empty() ? state_.songFolder : folder;
}

void Session::save(const std::string& path) {
    files_.saveLrc(path, document_.songInfo(), document_.lines(), document_.layout());
    history_.record(document_);
    history_.markClean();
    lyricsPath_ = path;
}

GridCell Session::insertLineAfter(GridCell current) {
    document_.insertLineAfter(current.row);
    history_.record(document_);
    // The current cell stays on its line. With no line before, the new line 1 becomes current
    // as at start, so that typing goes into it at once.
    if (current.row >= 1) return current;
    return GridCell{0, 1};
}

RecoveryRecord Session::recoveryRecord(int64_t lastChangeMs) const {
    return {document_.lines(), document_.songInfo(), document_.encoding(), document_.layout(),
            lyricsPath_,       songs_.text,          lastChangeMs};
}

void Session::restore(const RecoveryRecord& record) {
    document_.replaceLines({});
    document_.setSongInfo({});
    document_.setLayout({});
    document_.setEncoding(TextEncoding::Utf8);
    history_.reset(document_);
    document_.setEncoding(record.encoding);
    document_.setSongInfo(record.songInfo);
    document_.replaceLines(record.lines);
    document_.setLayout(record.layout);
    history_.record(document_);
    lyricsPath_ = record.lyricsPath;
    if (!record.songPath.empty() && songs_.text.empty()) openSongs({record.songPath});
}

std::optional<GridCell> Session::deleteLine(GridCell current) {
    if (!document_.deleteLine(current.row)) return std::nullopt;
    history_.record(document_);
    const int lastRow = document_.rowCount() - 1;
    if (lastRow < 1) return std::nullopt;
    return GridCell{current.column, std::min(current.row, lastRow)};
}

}  // namespace core
