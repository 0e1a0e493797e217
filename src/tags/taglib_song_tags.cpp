/*
 * Reads song information and lyrics through TagLib, and writes lyrics into a copy that takes the
 * song's place only after a check. The kind found from the content picks the TagLib class and with
 * it the tag format. For a write, rewriteSongSafely runs the edit callback and then the check
 * callback, which share the kind that the edit found. The check reads the lyrics back from the
 * copy, so a loss while saving raises before the song is replaced.
 */
#include "tags/taglib_song_tags.h"

#include <taglib/fileref.h>
#include <taglib/flacfile.h>
#include <taglib/id3v2tag.h>
#include <taglib/mpegfile.h>
#include <taglib/opusfile.h>
#include <taglib/tag.h>
#include <taglib/vorbisfile.h>
#include <taglib/wavfile.h>
#include <taglib/xiphcomment.h>

#include "core/lyrics/io_error.h"
#include "tags/safe_song_rewrite.h"
#include "tags/song_file.h"
#include "tags/tag_lyrics.h"

namespace tags {

namespace {

using core::IoError;

// The temporary SongFile is gone when this returns, so it is not held open while TagLib works on
// the same path.
SongFileKind kindOf(const std::string& path) {
    return songFileKind(SongFile(path));
}

// TagLib's constructors report a file they cannot parse through isValid, not by an exception.
template <typename TagFile>
void requireValid(const TagFile& file) {
    if (!file.isValid()) throwDamagedSong();
}

// TagLib reports a failed save by its result; rewriteSongSafely gives up a copy only on an
// exception, so one is raised here.
void requireSaved(bool saved) {
    if (!saved) throw IoError("歌曲标签写入失败!");
}

// MP3 and WAV keep lyrics in an ID3v2 tag.
template <typename Id3File>
core::StoredLyrics readId3LyricsOf(const char* name) {
    // `false` skips reading the audio properties, which lyrics do not need.
    Id3File file(name, false);
    requireValid(file);
    // A file without the tag gives empty lyrics, not an error.
    return file.hasID3v2Tag() ? readId3Lyrics(*file.ID3v2Tag()) : core::StoredLyrics{};
}

// Ogg Vorbis and Opus keep them in the stream's Vorbis comment.
template <typename OggFile>
core::StoredLyrics readOggLyricsOf(const char* name) {
    OggFile file(name, false);
    requireValid(file);
    return file.tag() != nullptr ? readXiphLyrics(*file.tag()) : core::StoredLyrics{};
}

template <typename OggFile>
void writeOggLyricsInto(const char* name, const core::LyricsForSong& lyrics) {
    OggFile file(name, false);
    requireValid(file);
    // This changes the tag in memory only; save() below puts it into the file.
    writeXiphLyrics(*file.tag(), lyrics);
    requireSaved(file.save());
}

core::StoredLyrics readLyricsOf(const std::string& path, SongFileKind kind) {
    const char* name = path.c_str();
    switch (kind) {
        case SongFileKind::Mp3:
            return readId3LyricsOf<TagLib::MPEG::File>(name);
        case SongFileKind::Wav:
            return readId3LyricsOf<TagLib::RIFF::WAV::File>(name);
        case SongFileKind::Flac: {
            TagLib::FLAC::File file(name, false);
            requireValid(file);
            // Only the Vorbis comment is asked, even if the FLAC file carries ID3 tags as well.
            return file.hasXiphComment() ? readXiphLyrics(*file.xiphComment())
                                         : core::StoredLyrics{};
        }
        case SongFileKind::OggVorbis:
            return readOggLyricsOf<TagLib::Ogg::Vorbis::File>(name);
        case SongFileKind::OggOpus:
            return readOggLyricsOf<TagLib::Ogg::Opus::File>(name);
        // Reading an unsupported kind gives empty lyrics, whereas writeLyricsInto raises for it.
        case SongFileKind::Unknown:
            break;
    }
    return {};
}

void writeLyricsInto(const std::string& path, SongFileKind kind,
                     const core::LyricsForSong& lyrics) {
    const char* name = path.c_str();
    switch (kind) {
        case SongFileKind::Mp3: {
            TagLib::MPEG::File file(name, false);
            requireValid(file);
            // `true` creates the tag in a song that has none, so there is one to write to.
            writeId3Lyrics(*file.ID3v2Tag(true), lyrics);
            // Only the ID3v2 tag is written; an ID3v1 or APE tag stays as it is.
            requireSaved(file.save(TagLib::MPEG::File::ID3v2, TagLib::File::StripNone,
                                   TagLib::ID3v2::v4, TagLib::File::DoNotDuplicate));
            return;
        }
        case SongFileKind::Wav: {
            TagLib::RIFF::WAV::File file(name, false);
            requireValid(file);
            // TagLib's WAV file object holds an ID3v2 tag from the start, so there is nothing to
            // ask it to create.
            writeId3Lyrics(*file.ID3v2Tag(), lyrics);
            // Only the ID3v2 chunk is written, and StripNone keeps an INFO chunk in place.
            requireSaved(file.save(TagLib::RIFF::WAV::File::ID3v2, TagLib::File::StripNone,
                                   TagLib::ID3v2::v4));
            return;
        }
        case SongFileKind::Flac: {
            TagLib::FLAC::File file(name, false);
            requireValid(file);
            // As for MP3, `true` creates a missing comment.
            writeXiphLyrics(*file.xiphComment(true), lyrics);
            requireSaved(file.save());
            return;
        }
        case SongFileKind::OggVorbis:
            return writeOggLyricsInto<TagLib::Ogg::Vorbis::File>(name, lyrics);
        case SongFileKind::OggOpus:
            return writeOggLyricsInto<TagLib::Ogg::Opus::File>(name, lyrics);
        case SongFileKind::Unknown:
            break;
    }
    throw IoError("不支持在这种格式的歌曲里保存歌词!");
}

// Vorbis comments hold no synchronised entries; ID3 tags hold both.
bool holdsWhatWasWritten(const core::StoredLyrics& stored, SongFileKind kind,
                         const core::LyricsForSong& lyrics) {
    // The text must come back exactly as given; a single changed character fails the write.
    if (stored.text != lyrics.lrcText) return false;
    const bool id3 = kind == SongFileKind::Mp3 || kind == SongFileKind::Wav;
    // For ID3 the entries must match too, and an empty list must come back empty.
    return !id3 || stored.synced == lyrics.synced;
}

}  // namespace

core::SongInfo TagLibSongTags::readInfo(const std::string& songPath) {
    kindOf(songPath);  // a missing or unreadable song is an error, not a song without tags
    // FileRef chooses the format by itself, so the result of kindOf is not needed here.
    const TagLib::FileRef file(songPath.c_str(), false);
    // A readable file that TagLib does not know gives empty information.
    if (file.isNull() || file.tag() == nullptr) return {};
    const TagLib::Tag& tag = *file.tag();
    return {tag.title().to8Bit(true), tag.artist().to8Bit(true), tag.album().to8Bit(true)};
}

core::StoredLyrics TagLibSongTags::readLyrics(const std::string& songPath) {
    return readLyricsOf(songPath, kindOf(songPath));
}

void TagLibSongTags::writeLyrics(const std::string& songPath, const core::LyricsForSong& lyrics) {
    // The safe rewrite checks that the copy keeps the song's format, so the check reads it as
    // the kind the lyrics were written for.
    SongFileKind kind = SongFileKind::Unknown;
    // Both callbacks hold references to locals, which is sound because rewriteSongSafely calls
    // them before it returns.
    rewriteSongSafely(
        songPath,
        [&](const std::string& copy) {
            // This must be set before the check runs, which reads the copy as this kind.
            kind = kindOf(copy);
            writeLyricsInto(copy, kind, lyrics);
        },
        [&](const std::string& copy) {
            if (!holdsWhatWasWritten(readLyricsOf(copy, kind), kind, lyrics))
                throw IoError("歌词没能完整写进歌曲，歌曲没有改动!");
        });
}

}  // namespace tags
